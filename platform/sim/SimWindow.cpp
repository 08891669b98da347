#include "sim/SimWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/Timer.h"

namespace sim {

namespace {
constexpr double kNoticeMs = 3000;
}

// Zero, a negative number and NaN become 1, since toStage divides by the zoom.
SimWindow::SimWindow(double zoom) : zoom_(zoom > 0 ? zoom : 1) {}

SimWindow::~SimWindow() {
  // The pending callback uses this window, so it must not outlive it.
  if (noticeTimer_) core::cancelLater(noticeTimer_);
}

bool SimWindow::fitTo(QSize stageSize) {
  const QSize want(static_cast<int>(std::lround(stageSize.width() * zoom_)),
                   static_cast<int>(std::lround(stageSize.height() * zoom_)));
  if (want.isEmpty() || size() == want) return false;
  setMinimumSize(want);
  setMaximumSize(want);
  resize(want);
  return true;
}

void SimWindow::showFrame(const QImage& frame) {
  frame_ = frame;
  const bool resized = fitTo(frame.size());
  update();
  // Qt paints an update on its own idle timer, a few milliseconds on; the frames are already
  // paced by the frame tick, so a new frame is painted now. A window that changes its size
  // paints once the window system has the new size.
  if (!resized && isExposed()) {
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &request);
  }
}

void SimWindow::showNotice(const QString& text) {
  notice_ = text;
  // Without this the timer of an older notice would clear the new text too early.
  if (noticeTimer_) core::cancelLater(noticeTimer_);
  noticeTimer_ = core::callLater(kNoticeMs, this, [this] {
    noticeTimer_ = 0;
    notice_.clear();
    update();
  });
  update();
}

void SimWindow::setBackgroundText(const QString& text) {
  background_ = text;
  update();
}

void SimWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
  if (!frame_.isNull()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ != 1.0);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(frame_.size()) * zoom_), frame_);
  }
  QFont font = p.font();
  font.setPixelSize(std::max(12, height() / 45));
  p.setFont(font);
  if (!background_.isEmpty()) {
    p.fillRect(QRect(QPoint(0, 0), size()), QColor(0, 0, 0, 170));
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size()), Qt::AlignCenter | Qt::TextWordWrap, background_);
  }
  if (!notice_.isEmpty()) {
    const int margin = font.pixelSize();
    const QRect box(margin, height() - margin * 5, width() - margin * 2, margin * 4);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30, 220));
    p.drawRoundedRect(box, margin / 2.0, margin / 2.0);
    p.setPen(Qt::white);
    p.drawText(box.adjusted(margin / 2, 0, -margin / 2, 0), Qt::AlignCenter | Qt::TextWordWrap, notice_);
  }
  p.end();
  painted_ = true;
}

bool SimWindow::event(QEvent* event) {
  // A paint is drawn and flushed to the window system inside the base class's handling of the
  // update or paint event, so the flushed picture is known only once that returns.
  const bool handled = QRasterWindow::event(event);
  if (painted_) {
    painted_ = false;
    if (onPainted) onPainted();
  }
  return handled;
}

void SimWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressed_) return;
  pressed_ = true;
  if (onTouch) onTouch(vesto::TouchPhase::Began, toStage(event->position()), false);
}

void SimWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  if (onTouch)
    onTouch(vesto::TouchPhase::Moved, toStage(event->position()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void SimWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (onTouch) onTouch(vesto::TouchPhase::Ended, toStage(event->position()), false);
}

void SimWindow::keyPressEvent(QKeyEvent* event) {
  // A held key counts once; otherwise a toggle would flip back and forth.
  if (event->isAutoRepeat()) return;
  if (onKey) onKey(event->key());
}

}  // namespace sim
