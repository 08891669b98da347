#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "device/Extensions.h"
#include "nativeExtensions/MailAttachement.h"

// The wrapper of the maker's media extension: file move, picture resize and encode, mail,
// document sharing, device name and identifier. Without the extension (or without one of its
// functions) the move and the resize are done in-process and the getters answer "".
class MyQuabrioANE : public core::EventDispatcher {
 public:
  static inline const QString EXTENSION_ID = QStringLiteral("com.korvel.extensions.MyQuabrioANE");
  static inline const QString CONTEXT_TYPE = QStringLiteral("myQuabrioANE");
  // Sent when the extension or the in-process resize reports a failure.
  static inline const std::string ERROR = "error";
  // Sent when the extension reports success or the in-process resize has written its picture.
  static inline const std::string COMPLETE = "complete";
  // Resize modes: a fixed height or a fixed width.
  static inline const QString HFIX_MODE = QStringLiteral("hfix");
  static inline const QString WFIX_MODE = QStringLiteral("wfix");

  // Opens the extension context when the extension is present.
  MyQuabrioANE();
  ~MyQuabrioANE() override;

  // Moves the file src to dst, replacing dst. Through the extension when it offers "moveFile"
  // (true unless it answers false), otherwise in-process (true when dst holds the file).
  bool moveFile(const QString& src, const QString& dst);
  // Scales the picture in src to a height (HFIX_MODE) or width (WFIX_MODE) of size and writes it
  // to dst as PNG; COMPLETE or ERROR follows on a later turn of the loop when done in-process.
  void asynchResizeEncode(const QString& src, const QString& dst, const QString& mode, int size);
  // Opens the extension's mail composer. Errors of the extension are not caught; without the
  // extension it throws std::runtime_error.
  void sendMail(const QString& html, const QString& subject, const std::vector<MailAttachement>& mailAttachements = {});
  // Opens the extension's document sharing from a box on screen. Errors are not caught; without
  // the extension it throws std::runtime_error.
  void shareMedia(const QString& url, const QString& name, int boxX, int boxY, int boxWidth, int boxHeight);
  // The device's name and identifier; "" when the extension cannot tell.
  QString getDeviceName();
  QString getDeviceID();
  // Releases the extension context.
  void dispose();

  // True when the extension context is open.
  bool hasContext() const { return context_ != nullptr; }

 private:
  void onStatus(device::StatusEvent& e);
  QString getText(const QString& function);
  void resizeInProcess();
  void onDecoded(const QImage& picture);
  void fail();
  void requireContext() const;

  std::shared_ptr<device::ExtensionContext> context_;
  // The running in-process resize.
  QString resizeSrc_;
  QString resizeDst_;
  QString resizeMode_;
  int resizeSize_ = 0;
};
