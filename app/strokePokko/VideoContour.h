#pragma once

#include <QString>
#include <memory>

#include "core/Timer.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/Shape.h"
#include "vesto/TextField.h"

// The frame around a playing video: a stroke along the screen's edges in the overlay's colour
// and a title at the top left, both blinking every 250 ms when blinking is on. A native-layer
// container that the stage video player puts above its touch surface; it lays itself out on
// arrival and at every native stage resize until removeEvents().
class VideoContour : public vesto::Sprite {
 public:
  static constexpr double BLINK_DELAY = 250;

  // subtitle is kept and not shown.
  explicit VideoContour(QString title = {}, QString subtitle = {}, unsigned color = 0xFFFFFF, bool blink = true);
  ~VideoContour() override;

  // Lays the overlay out against the native stage's present size.
  void onResize();
  // Stops following resizes and stops the blink; frame and title keep their visibility.
  void removeEvents();

  // The frame's thickness, fixed at construction.
  double thickness() const { return t_; }
  const std::shared_ptr<vesto::Shape>& frame() const { return frame_; }
  const std::shared_ptr<vesto::TextField>& titleField() const { return titleField_; }
  // The blink timer, or nullptr when blinking is off or stopped.
  const std::shared_ptr<core::Timer>& blinkTimer() const { return blinkTimer_; }

 protected:
  // Makes the text fields (once, at set-up).
  virtual void createTexts();
  // Places the texts at a layout; first is true at the first one, which adds them.
  virtual void layoutTexts(bool first);
  double stageW() const;
  double stageH() const;

  QString title_, subtitle_;
  unsigned color_;
  bool blink_;
  double t_;
  std::shared_ptr<vesto::TextField> titleField_;

 private:
  void onAddedToStage();
  void onBlink();
  void drawFrame();

  std::shared_ptr<vesto::Shape> frame_;
  std::shared_ptr<core::Timer> blinkTimer_;
  vesto::Stage* stage_ = nullptr;
  bool laidOut_ = false;
};
