#include "sim/SimHost.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cstdio>
#include <ctime>

#include "core/Clock.h"
#include "device/Services.h"
#include "native/NativeWebView.h"
#include "sim/FrameComposer.h"
#include "sim/PhoneTurn.h"
#include "sim/SimWindow.h"
#include "sim/TouchRouter.h"
#include "vesto/Vesto.h"

namespace sim {

SimHost::SimHost(SimOptions options) : options_(std::move(options)) {}

SimHost::~SimHost() {
  if (native_) native_->stopFrames();
}

int SimHost::main(int argc, char** argv, const DocumentFactory& makeDocument) {
  QGuiApplication app(argc, argv);
  QSize area;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry().size();
  QString error;
  const auto options =
      parseOptions(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(), area, &error);
  // No options and no error text means that only the usage was wanted: it goes to stdout with code
  // 0. An error goes to stderr ahead of the usage, with code 2.
  if (!options) {
    const QByteArray text =
        (error.isEmpty() ? usageText() : error + QStringLiteral("\n\n") + usageText()).toLocal8Bit();
    std::fputs(text.constData(), error.isEmpty() ? stdout : stderr);
    return error.isEmpty() ? 0 : 2;
  }
  SimHost host(*options);
  return host.run(makeDocument);
}

int SimHost::run(const DocumentFactory& makeDocument) {
  const device::DeviceProfile& profile = options_.profile;
  device::installQtServices(profile, [this](const QString& text) { notice(text); });
  device::Services::install<device::WebViewKit>(std::make_shared<native::NativeWebViewKit>());

  native_ = makePhoneStage(profile.stageSize);
  native_->setVideoPlaneAvailable(profile.videoPlane);
  router_ = std::make_unique<TouchRouter>(native_);
  composer_ = std::make_unique<FrameComposer>(native_);
  window_ = std::make_unique<SimWindow>(options_.zoom);
  window_->setTitle(QStringLiteral("Phone simulator: %1, %2x%3, %4")
                        .arg(device::osName(profile.os))
                        .arg(profile.stageSize.width())
                        .arg(profile.stageSize.height())
                        .arg(device::Services::capabilities().language()));
  window_->onTouch = [this](vesto::TouchPhase phase, QPointF p, bool second) {
    if (!background_) router_->feed(phase, p, core::Clock::get().now(), second);
  };
  window_->onKey = [this](int key) { onKey(key); };

  native_->addEventListener(native::NativeStage::EXIT_FRAME, this, "paint", [this](core::Event&) { onExitFrame(); });

  // Gives the window a first picture before the document is made and the frames start.
  window_->showFrame(composeFrame());

  if (makeDocument) {
    if (auto document = makeDocument()) native_->addChild(document);
  }
  // The 2D scene asks for its context itself; asking again here changes nothing then, and
  // makes sure the notice comes when the document builds its scene without asking.
  for (const auto& layer : native_->gpuLayers()) layer->requestContext();

  native_->startFrames();
  window_->show();
  const int rc = QGuiApplication::exec();

  native_->stopFrames();
  int result = rc;
  if (!options_.screenshot.isEmpty()) {
    // Brought up to date first: a change after the last frame still shows.
    composer_->update();
    if (!composer_->frame().save(options_.screenshot)) {
      std::fprintf(stderr, "Cannot save the frame to %s\n", options_.screenshot.toLocal8Bit().constData());
      // A failed save turns a result of 0 into 1, but does not hide a nonzero code from the event
      // loop.
      result = result ? result : 1;
    }
  }
  window_->hide();
  // The document's objects go while the services are still installed, as their clean-up may use
  // them; the services are reset last.
  native_->removeChildren(true);
  router_.reset();
  composer_.reset();
  device::Services::reset();
  return result;
}

QImage SimHost::composeFrame() { return composer_->repaint(); }

void SimHost::onExitFrame() {
  const double now = core::Clock::get().now();
  if (lastFrameMs_ >= 0 && now > lastFrameMs_) {
    const double instant = 1000.0 / (now - lastFrameMs_);
    fps_ = fps_ > 0 ? fps_ * 0.9 + instant * 0.1 : instant;
  }
  lastFrameMs_ = now;
  composer_->setFps(fps_);
  // The first frame after the app reported ready is presented even when its picture did not
  // change, so that a paint follows and can be timed.
  const bool timeFrame =
      options_.exitWhenReady && !window_->onPainted && device::Services::application().isReady();
  if (timeFrame) {
    window_->onPainted = [] {
      // For timing the start from outside: the monotonic clock when the frame went to the window
      // system, against a reading of the same clock taken before the program was started.
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      std::printf("first-frame-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fflush(stdout);
      QCoreApplication::exit(0);
    };
  }
  // An unchanged picture is neither painted nor presented again; the frame still counts.
  if (composer_->update() || timeFrame) window_->showFrame(composer_->frame());
  ++frameCount_;
  if (options_.frames > 0 && frameCount_ >= options_.frames) {
    native_->stopFrames();
    QCoreApplication::exit(0);
  }
}

void SimHost::onKey(int key) {
  // Handled ahead of the background test, because this key must also bring the app back.
  if (key == Qt::Key_B) {
    toggleBackground();
    return;
  }
  if (background_) return;
  if (key == Qt::Key_Escape)
    pressBack();
  else if (key == Qt::Key_R)
    rotate();
  else if (key == Qt::Key_V)
    toggleVideoPlane();
  else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
    tilt(key);
}

void SimHost::tilt(int key) {
  // Each arrow key leans the phone a little; the scripted kit keeps every axis within -1..1 g.
  auto* kit = dynamic_cast<device::ScriptedAccelerometerKit*>(&device::Services::accelerometer());
  // Only the scripted kit can be nudged; with another one the arrow keys do nothing.
  if (!kit) return;
  constexpr double step = 0.1;
  // Left and right move the first axis, up and down the third. The second is only reported here.
  if (key == Qt::Key_Left) kit->nudge(-step, 0, 0);
  if (key == Qt::Key_Right) kit->nudge(step, 0, 0);
  if (key == Qt::Key_Up) kit->nudge(0, 0, step);
  if (key == Qt::Key_Down) kit->nudge(0, 0, -step);
  notice(QStringLiteral("Tilt %1 %2 %3").arg(kit->tiltX(), 0, 'f', 1).arg(kit->tiltY(), 0, 'f', 1).arg(kit->tiltZ(), 0, 'f', 1));
}

void SimHost::pressBack() {
  // An open web view has the focus: the key closes it and the app does not see it.
  if (native::NativeWebView::closeTopmost()) return;
  if (options_.profile.os != device::DeviceOs::Android) {
    notice(QStringLiteral("This phone has no back key"));
    return;
  }
  // A true result is taken to mean that the app did not handle the key. Nothing is closed here,
  // the notice only tells what a phone would do.
  if (device::Services::application().notifyKeyDown(device::KeyboardEvent::BACK))
    notice(QStringLiteral("Back key not handled by the app: the phone would leave it"));
}

void SimHost::rotate() {
  // A refusal can come from auto-orientation being off, a held aspect, or a listener cancelling
  // the turn; the notice is the same for all three.
  if (!native_->deviceTurned(quarterTurn(native_->orientation()))) notice(QStringLiteral("The app keeps its orientation"));
}

void SimHost::toggleBackground() {
  device::Application& app = device::Services::application();
  if (!background_) {
    background_ = true;
    // The app hears of it before its frames stop; on the way back the ticks are started before it
    // is told.
    app.notifyDeactivate();
    native_->stopFrames();
    window_->setBackgroundText(QStringLiteral("In the background\nB brings the app back"));
  } else {
    background_ = false;
    window_->setBackgroundText({});
    // Forgets the time of the last frame, so the pause is not measured as one. Ten seconds away
    // would otherwise enter the average as 0.1 frames a second.
    lastFrameMs_ = -1;
    native_->startFrames();
    app.notifyActivate();
  }
}

void SimHost::toggleVideoPlane() {
  const bool available = !native_->videoPlaneAvailable();
  // The stage tells its listeners within this call, so the app has heard of the change before the
  // notice shows.
  native_->setVideoPlaneAvailable(available);
  notice(available ? QStringLiteral("Hardware video plane available") : QStringLiteral("Hardware video plane taken away"));
}

void SimHost::notice(const QString& text) {
  // The services receive this callback before run has made the window; until then a notice goes to
  // stderr alone.
  if (window_) window_->showNotice(text);
  std::fprintf(stderr, "[sim] %s\n", text.toLocal8Bit().constData());
}

}  // namespace sim
