#pragma once

#include <QString>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"
#include "device/Extensions.h"

// The wrapper of the maker's player extension: music player controls, device brand and model.
class KorvelAne : public core::EventDispatcher {
 public:
  static inline const QString EXTENSION_ID = QStringLiteral("com.korvel.extensions.KorvelAne");
  static inline const QString CONTEXT_TYPE = QStringLiteral("myKorvelAne");
  // Sent when the extension reports a failure.
  static inline const std::string ERROR = "error";
  // Sent when the extension reports success.
  static inline const std::string COMPLETE = "complete";

  // Opens the extension context; throws std::runtime_error when the extension is not present.
  KorvelAne();
  ~KorvelAne() override;

  // Player controls; a control the extension lacks does nothing.
  void play();
  void pause();
  void next();
  void previous();
  void stop();
  void togglePlay();
  void togglePlayAll();

  // The device's brand and model; a null text when the extension cannot tell.
  QString getBrand();
  QString getModel();

  // Releases the extension context; later calls do nothing.
  void dispose();

 private:
  void onStatus(device::StatusEvent& e);
  void control(const QString& function);
  QString getText(const QString& function);

  std::shared_ptr<device::ExtensionContext> context_;
};
