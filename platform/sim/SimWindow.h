#pragma once

#include <QImage>
#include <QRasterWindow>
#include <functional>

#include "core/Clock.h"
#include "core/Lifetime.h"
#include "vesto/TouchEvent.h"

namespace sim {

// The phone window: shows the last composed frame at a zoom, a short notice line over it, and
// reports the mouse (in stage coordinates) and the keys to its host.
class SimWindow : public QRasterWindow, public core::Lifetime {
 public:
  explicit SimWindow(double zoom);
  ~SimWindow() override;

  // Called for each mouse report with the left button, in stage coordinates; second is true
  // while Shift is held (the simulator's second finger).
  std::function<void(vesto::TouchPhase, QPointF, bool second)> onTouch;
  // Called for each key press (Qt key code).
  std::function<void(int key)> onKey;
  // Called after each paint of the window, once the painted picture has been handed to the
  // window system (the backing store flushed), not merely drawn.
  std::function<void()> onPainted;

  // Shows frame (stage pixels) at the zoom; the window takes its size. A shown window paints it
  // within this call, unless its size changes.
  void showFrame(const QImage& frame);
  // Shows text over the frame for a few seconds.
  void showNotice(const QString& text);
  // A dimmed frame with a line of text, while the app is in the background.
  void setBackgroundText(const QString& text);
  double zoom() const { return zoom_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointF toStage(QPointF windowPoint) const { return windowPoint / zoom_; }
  // True when the window had to change its size.
  bool fitTo(QSize stageSize);

  double zoom_;
  QImage frame_;
  QString notice_;
  QString background_;
  core::Clock::TimerId noticeTimer_ = 0;
  bool pressed_ = false;
  bool painted_ = false;
};

}  // namespace sim
