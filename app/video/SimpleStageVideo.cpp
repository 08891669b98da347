/*
 * The player is driven by events: arrival on the stage builds the touch surface, overlay, timers,
 * stream and video object, and then asks the native stage whether a video plane is available. The
 * answer picks the output, plane or video object, and the first answer also starts playback. Later
 * answers only move the running stream between the two outputs, and each change of size or render
 * state fits the picture again. End of stream, skip tap and drive mode's cap meet in one shutdown
 * path, guarded by ended_, which releases everything before it reports the end.
 */
#include "video/SimpleStageVideo.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "InterfaceManager.h"
#include "KorvelWendrix.h"
#include "device/Services.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"
#include "native/NativeStage.h"
#include "strokePokko/VideoContour.h"
#include "strokePokko/VideoContourForDriveMode.h"
#include "ui/EmbeddedPictures.h"

SimpleStageVideo::SimpleStageVideo(QString file, bool isDriveMode, QString subtitle, QString code)
    : file_(std::move(file)), isDriveMode_(isDriveMode), subtitle_(std::move(subtitle)), code_(std::move(code)) {
  addEventListener(ADDED_TO_STAGE, this, &SimpleStageVideo::onAddedToStage, true);
}

SimpleStageVideo::~SimpleStageVideo() {
  // After stopVideo these pointers are already empty, so this acts only on a player dropped before
  // its end; END_STAGE_VIDEO is not sent in that case.
  if (stream_) stream_->close();
  if (capTimer_) capTimer_->stop();
  if (skipTimer_) skipTimer_->stop();
}

void SimpleStageVideo::registerWithHost() {
  KorvelWendrix::setStageVideoFactory([](const QString& file, bool isFromDriveMode, const QString& subtitle,
                                         const QString& code, const QString& vidLocation, bool skipButton) {
    // Both public fields are set before the player is handed out, because skipButton is read once,
    // on arrival, and a later change would create no skip control.
    auto player = std::make_shared<SimpleStageVideo>(file, isFromDriveMode, subtitle, code);
    player->vidLocation = vidLocation;
    player->skipButton = skipButton;
    return std::static_pointer_cast<vesto::DisplayObject>(player);
  });
}

QRect SimpleStageVideo::fitRect(int w, int h, double W, double H, const QString& vidLocation) {
  int fw = 0, fh = 0;
  if (w > 0 && h > 0 && W > 0 && H > 0) {
    // The smaller ratio lets both sides fit. For 1280 x 720 on a 640 x 1136 stage, s is min(0.5,
    // 1.58) = 0.5, giving 640 x 360 at x = 0, with y = 388 for "center", 776 for "bottom" and 0
    // for any other value.
    const double s = std::min(W / w, H / h);
    fw = static_cast<int>(w * s);
    fh = static_cast<int>(h * s);
  }
  const int x = static_cast<int>(std::floor((W - fw) / 2));
  int y = 0;
  if (vidLocation == "center")
    y = static_cast<int>(std::floor((H - fh) / 2));
  else if (vidLocation == "bottom")
    y = static_cast<int>(H) - fh;
  return {x, y, fw, fh};
}

void SimpleStageVideo::onAddedToStage() {
  // Being added again must not build a second stream or a second set of listeners.
  if (arrived_) return;
  arrived_ = true;
  ns_ = dynamic_cast<native::NativeStage*>(stage());
  if (!ns_) return;

  touchSurface_ = std::make_shared<vesto::Quad>(ns_->stageWidth(), ns_->stageHeight(), 0x000000);
  touchSurface_->setAlpha(0);
  addChildAt(touchSurface_, 0);

  const QString reward = QDir(InterfaceManager::installationFolder()).filePath(REWARD_VIDEO);
  if (isDriveMode_) {
    overlay_ = std::make_shared<VideoContourForDriveMode>(subtitle_, QString(), 0x58A4DE, false, code_);
  } else if (QFileInfo(file_).absoluteFilePath() == QFileInfo(reward).absoluteFilePath()) {
    const QString title = GlobalVars::locales ? GlobalVars::locales->getString("bundleName", "FUN_ZONE_VIDEO_TITLE")
                                              : QString();
    overlay_ = std::make_shared<VideoContour>(title, QString(), 0xEDC71A, true);
  }
  if (overlay_) addChild(overlay_);

  if (isDriveMode_) {
    capTimer_ = std::make_shared<core::Timer>(STOP_VIDEO_TIMER, 1);
    capTimer_->addEventListener(core::Timer::TIMER, this, &SimpleStageVideo::stopVideo);
  }
  if (skipButton) {
    skipOnBmp = std::make_shared<vesto::Image>(EmbeddedPictures::texture("skipOnCls"));
    skipOffBmp = std::make_shared<vesto::Image>(EmbeddedPictures::texture("skipOffCls"));
    for (const auto& bmp : {skipOnBmp, skipOffBmp}) {
      bmp->setSmoothing(true);
      // Both pictures stay invisible until the skip timer fires, and they take no touches
      // themselves, so a tap on them counts as a tap on the player.
      bmp->setAlpha(0);
      bmp->setTouchable(false);
      addChild(bmp);
    }
    skipTimer_ = std::make_shared<core::Timer>(DISPLAY_TIME, 1);
    skipTimer_->addEventListener(core::Timer::TIMER, this, &SimpleStageVideo::onSkipTimer);
  }

  stream_ = device::Services::videoStreams().create();
  stream_->open();
  stream_->addEventListener(device::VideoStream::PLAYBACK_END, this, &SimpleStageVideo::onNetStatus);
  stream_->addEventListener(device::VideoStream::PLAYBACK_ERROR, this, &SimpleStageVideo::onStreamError);
  video_ = std::make_shared<native::Video>();
  video_->setSmoothing(true);
  video_->setTouchable(false);

  // stream_ and video_ must exist before this point, since toggleStageVideo uses both. Listening
  // comes before the request so that the answer cannot be missed.
  ns_->addEventListener(native::VideoPlaneAvailabilityEvent::VIDEO_PLANE_AVAILABILITY, this,
                        &SimpleStageVideo::onAvailability);
  ns_->requestVideoAvailability();
  // The video's size may become known only after playback starts, so a render state change has to
  // trigger a new fit.
  video_->addEventListener(native::Video::RENDER_STATE, this, &SimpleStageVideo::onResize);
  ns_->addEventListener(vesto::ResizeEvent::RESIZE, this, &SimpleStageVideo::onResize);

  if (capTimer_) capTimer_->start();
  onResize();
}

void SimpleStageVideo::onAvailability(native::VideoPlaneAvailabilityEvent& e) { toggleStageVideo(e.available); }

void SimpleStageVideo::toggleStageVideo(bool available) {
  if (ended_ || !ns_) return;
  if (available && !plane_) {
    // The first plane is taken once and kept, so its listener is registered a single time however
    // often availability changes. If the list is empty, the video object is used even though
    // planes were reported as available.
    const auto planes = ns_->videoPlanes();
    if (!planes.empty()) {
      plane_ = planes.front();
      plane_->addEventListener(native::VideoPlane::RENDER_STATE, this, &SimpleStageVideo::onResize);
    }
  }
  if (available && plane_) {
    plane_->attachStream(nullptr);
    plane_->attachStream(stream_);
    planeInUse_ = true;
    if (videoInUse_) {
      video_->removeFromParent();
      video_->attachStream(nullptr);
      videoInUse_ = false;
    }
  } else {
    if (plane_) plane_->attachStream(nullptr);
    planeInUse_ = false;
    video_->attachStream(stream_);
    ns_->addChildAt(video_, 0);
    videoInUse_ = true;
  }
  // Playback starts only after an output is attached, and only once; a later switch of output
  // neither restarts the file nor the skip delay.
  if (!played_) {
    played_ = true;
    stream_->play(file_);
    if (skipTimer_) skipTimer_->start();
  }
  onResize();
}

void SimpleStageVideo::onResize() {
  if (!ns_ || ended_) return;
  const double W = ns_->stageWidth(), H = ns_->stageHeight();
  int w = 0, h = 0;
  if (planeInUse_ && plane_) {
    w = plane_->videoWidth();
    h = plane_->videoHeight();
  } else if (video_) {
    w = video_->videoWidth();
    h = video_->videoHeight();
  }
  rect_ = fitRect(w, h, W, H, vidLocation);
  if (planeInUse_ && plane_) {
    plane_->setViewport(rect_);
  } else if (video_) {
    video_->setPosition(rect_.x(), rect_.y());
    video_->setDisplaySize(rect_.width(), rect_.height());
  }
  touchSurface_->setSize(W, H);
  // The skip control: 15 % of the shorter side wide, its corner 2 % in from the bottom right.
  for (const auto& bmp : {skipOnBmp, skipOffBmp}) {
    if (!bmp || !bmp->texture() || bmp->texture()->height() <= 0) continue;
    const double ratio = bmp->texture()->width() / bmp->texture()->height();
    // On a 640 x 1136 stage the width is 96; a square picture then sits at (531.2, 1017.28), as
    // the 2 % margin is taken from each axis separately.
    const double width = (W < H ? W : H) * 0.15;
    bmp->setWidth(width);
    bmp->setHeight(width / ratio);
    bmp->setPosition(W - bmp->width() - 0.02 * W, H - bmp->height() - 0.02 * H);
  }
}

void SimpleStageVideo::onSkipTimer() {
  // Touch and tap handling begin only here, so earlier taps cannot end the video. showSkip needs
  // both pictures, which holds because this timer exists only with skipButton.
  skipTimer_->stop();
  skipTimer_->removeEventListenersOf(this);
  skipTimer_.reset();
  showSkip(false);
  addEventListener(vesto::TouchEvent::TOUCH, this, &SimpleStageVideo::onTouch);
  tap_ = gestures::TapGesture::create(this, this);
  tap_->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, &SimpleStageVideo::stopVideo);
}

void SimpleStageVideo::showSkip(bool pressed) {
  skipOnBmp->setAlpha(pressed ? 1 : 0);
  skipOffBmp->setAlpha(pressed ? 0 : 1);
}

void SimpleStageVideo::onTouch(vesto::TouchEvent& e) {
  if (e.getTouch(this, vesto::TouchPhase::Began)) {
    showSkip(true);
  } else if (e.getTouch(this, vesto::TouchPhase::Ended)) {
    showSkip(false);
  } else if (const vesto::Touch* t = e.getTouch(this, vesto::TouchPhase::Moved)) {
    // The pointer leaving the player shows the normal picture again.
    if (!getBounds(nullptr).contains(t->global)) showSkip(false);
  }
}

void SimpleStageVideo::onNetStatus() {
  // The first two ends rewind and raise loop to 1 and 2; the third falls through to stopVideo.
  if (isDriveMode_ && loop < 2) {
    stream_->seekToStart();
    ++loop;
    return;
  }
  stopVideo();
}

void SimpleStageVideo::onStreamError(device::VideoErrorEvent& e) {
  // Such a video sends no end status: it ends by the skip tap or, in drive mode, by the cap.
  if (errorLogged_) return;
  errorLogged_ = true;
  qWarning().noquote() << "Video" << file_ << "cannot be played:" << e.message;
}

void SimpleStageVideo::stopVideo() {
  if (ended_) return;
  ended_ = true;
  // Keeps the player alive to the end of this method, even if a listener drops the last outside
  // reference to it.
  auto hold = sharedSelf();
  for (auto* timer : {&skipTimer_, &capTimer_}) {
    if (!*timer) continue;
    (*timer)->stop();
    (*timer)->removeEventListenersOf(this);
    timer->reset();
  }
  if (tap_) {
    tap_->dispose();
    tap_.reset();
  }
  removeEventListener(vesto::TouchEvent::TOUCH, this, &SimpleStageVideo::onTouch);
  // Listeners go before the stream is closed and the outputs detached, so the teardown cannot call
  // back into this player.
  if (stream_) stream_->removeEventListenersOf(this);
  if (plane_) plane_->removeEventListenersOf(this);
  if (video_) video_->removeEventListenersOf(this);
  native::NativeStage* ns = ns_;
  if (ns) ns->removeEventListenersOf(this);

  if (stream_) {
    stream_->close();
    stream_.reset();
  }
  if (plane_) plane_->attachStream(nullptr);
  planeInUse_ = false;
  if (video_) {
    video_->attachStream(nullptr);
    if (videoInUse_) video_->removeFromParent();
    videoInUse_ = false;
  }
  if (overlay_) {
    overlay_->removeEvents();
    overlay_.reset();
  }
  // Sent last, so a listener that starts another video finds the stream closed and the plane
  // detached.
  if (ns) ns->dispatchEventWith(END_STAGE_VIDEO);
}
