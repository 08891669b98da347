/*
 * Draws a coloured frame and a title over the stage once the container is added to it, and blinks
 * both with a timer if asked. The constructor builds no children: arrival on the stage creates the
 * texts and the frame, then runs the first layout. Later resizes redraw the frame and move the
 * title through the same path.
 */
#include "strokePokko/VideoContour.h"

#include "globalvars/GlobalVars.h"
#include "ui/AppFonts.h"
#include "vesto/Stage.h"

VideoContour::VideoContour(QString title, QString subtitle, unsigned color, bool blink)
    : title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      color_(color),
      blink_(blink),
      t_(25 * GlobalVars::layoutScaleX()) {
  addEventListener(ADDED_TO_STAGE, this, &VideoContour::onAddedToStage, true);
}

VideoContour::~VideoContour() {
  if (blinkTimer_) blinkTimer_->stop();
}

double VideoContour::stageW() const { return stage_ ? stage_->stageWidth() : 0; }
double VideoContour::stageH() const { return stage_ ? stage_->stageHeight() : 0; }

// The order matters: createTexts() may measure the stage, so stage_ is set first, and onResize()
// draws into frame_ and places titleField_, so both must exist by then.
void VideoContour::onAddedToStage() {
  stage_ = stage();
  if (!stage_) return;
  stage_->addEventListener(vesto::ResizeEvent::RESIZE, this, &VideoContour::onResize);
  AppFonts::registerAll();
  createTexts();
  frame_ = std::make_shared<vesto::Shape>();
  addChildAt(frame_, 0);
  if (blink_) {
    blinkTimer_ = std::make_shared<core::Timer>(BLINK_DELAY);
    blinkTimer_->addEventListener(core::Timer::TIMER, this, &VideoContour::onBlink);
    blinkTimer_->start();
  }
  onResize();
}

void VideoContour::createTexts() {
  titleField_ = std::make_shared<vesto::TextField>(100, 100, title_, "korvelHd", 50, blink_ ? color_ : 0xFFFFFF, true);
  titleField_->setAutoSize(vesto::AutoSize::BothDirections);
  titleField_->setHAlign(vesto::HAlign::Left);
  titleField_->setVAlign(vesto::VAlign::Top);
  titleField_->setTouchable(false);
}

void VideoContour::onResize() {
  if (!stage_) return;
  drawFrame();
  layoutTexts(!laidOut_);
  laidOut_ = true;
}

void VideoContour::layoutTexts(bool first) {
  const double SX = GlobalVars::layoutScaleX(), SY = GlobalVars::layoutScaleY();
  if (GlobalVars::deviceOrientation == "PORTRAIT") {
    titleField_->setFontSize(50 * SY);
    titleField_->setPosition(t_ + 40 * SX, t_ + 70 * SY);
  } else {
    titleField_->setFontSize(50 * SX);
    titleField_->setPosition(t_ + 40 * SX, t_ + 50 * SY);
  }
  if (first) addChild(titleField_);
}

// The path runs half a stroke inside the edges, so that a stroke centred on it ends flush with
// them. With t_ 25 on a 1000 by 600 stage, h is 12.5 and the corners lie between (12.5, 12.5) and
// (987.5, 587.5).
void VideoContour::drawFrame() {
  const double W = stageW(), H = stageH(), h = t_ / 2;
  frame_->clear();
  frame_->lineStyle(t_, color_, 1, vesto::LineCaps::None, vesto::LineJoints::Miter);
  frame_->moveTo(h, h);
  frame_->lineTo(W - h, h);
  frame_->lineTo(W - h, H - h);
  frame_->lineTo(h, H - h);
  frame_->lineTo(h, h);
}

// The frame's visibility decides for both, so the title cannot fall out of step with it.
void VideoContour::onBlink() {
  const bool shown = !frame_->visible();
  frame_->setVisible(shown);
  titleField_->setVisible(shown);
}

void VideoContour::removeEvents() {
  if (stage_) stage_->removeEventListener(vesto::ResizeEvent::RESIZE, this, &VideoContour::onResize);
  if (blinkTimer_) {
    blinkTimer_->stop();
    blinkTimer_->removeEventListenersOf(this);
    blinkTimer_.reset();
  }
}
