#pragma once

#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Quad;
class TextField;
}  // namespace vesto
namespace gestures {
class TapGesture;
}
class KorvelCustomButton;

// The modal message: a dark veil fades in over everything, then a panel with the message and
// an "OK" button slides up from below. The button sends the close event on the popup; its
// owner removes it.
class KorvelPopup : public vesto::Sprite {
 public:
  explicit KorvelPopup(const QString& text);
  ~KorvelPopup() override;

  // Lays the popup out again for the current stage.
  void resizeEvent(core::Event* ignored = nullptr);

  std::shared_ptr<vesto::Quad> veil;
  std::shared_ptr<vesto::Sprite> panelContainer;
  std::shared_ptr<vesto::Quad> panel;
  std::shared_ptr<vesto::TextField> message;
  std::shared_ptr<KorvelCustomButton> button;

  void dispose() override;

 private:
  void onAddedToStage();
  void onVeilShown();
  void onOk();
  void placeMessageAndButton(double w, double h, double ratio);
  void killTweens();
  QString text_;
  std::shared_ptr<gestures::TapGesture> tap_;
  bool closed_ = false;
};
