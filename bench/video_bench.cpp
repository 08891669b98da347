// Decode and present the installed intro video as the app plays it, beside ffmpeg decoding the
// same file to nothing, in the same run.
//
// The app's side plays the whole clip at normal speed through the platform's playback stream
// (Qt Multimedia) and, at every decoded picture, does what the phone does to show it: converts
// the picture and draws it into the 640x1136 native layer, fitted and smoothed, either through
// the hardware video plane of the simulator or through the video object on the native display
// list. Its per-frame cost is the process's CPU time (every thread) over the whole clip divided
// by the pictures shown; the presentation step (picture to screen) is timed on its own.
//
// The other side is the best plain decode there is on this machine: `ffmpeg -benchmark -i F -f
// null -`, ffmpeg's own decoder with all its threads, nothing converted or drawn; its per-frame
// cost is its reported user plus system time over its frame count.
//
// Targets: per-frame cost at most 1.5 times ffmpeg's, presentation under 2 ms a frame, and no
// picture dropped over the clip.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "device/VideoStream.h"
#include "native/NativeStage.h"
#include "native/Video.h"
#include "vesto/Renderer.h"
#include "video/SimpleStageVideo.h"

namespace {

constexpr int STAGE_W = 640;
constexpr int STAGE_H = 1136;

QString clipPath() { return QDir(KORVEL_INSTALL_DIR).filePath("assets/video/introVideo.mp4"); }

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Ffmpeg {
  bool ok = false;
  int frames = 0;
  double cpuMs = 0;
};

// ffmpeg's decode of the clip to the null muxer.
Ffmpeg runFfmpeg() {
  Ffmpeg r;
  const QString exe = QStandardPaths::findExecutable("ffmpeg");
  if (exe.isEmpty()) return r;
  QProcess p;
  p.start(exe, {"-hide_banner", "-nostdin", "-benchmark", "-i", clipPath(), "-f", "null", "-"});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return r;
  const QString out = QString::fromLocal8Bit(p.readAllStandardError());
  const auto frames = QRegularExpression(R"(frame=\s*(\d+))").globalMatch(out);
  QRegularExpressionMatch last;
  for (auto it = frames; it.hasNext();) last = it.next();
  const auto bench = QRegularExpression(R"(utime=([\d.]+)s stime=([\d.]+)s)").match(out);
  if (!last.hasMatch() || !bench.hasMatch()) return r;
  r.frames = last.captured(1).toInt();
  r.cpuMs = (bench.captured(1).toDouble() + bench.captured(2).toDouble()) * 1e3;
  r.ok = r.frames > 0;
  return r;
}

const Ffmpeg& ffmpeg() {
  static const Ffmpeg r = runFfmpeg();
  return r;
}

struct Playback {
  bool ended = false, failed = false;
  int frames = 0;
  double cpuMs = 0;
  std::vector<double> convertMs, drawMs;
};

// Plays the clip once at normal speed and shows every picture on the plane or the video object.
Playback play(bool plane) {
  Playback r;
  auto stage = std::make_shared<native::NativeStage>(STAGE_W, STAGE_H);
  auto stream = device::QtVideoStreamKit().create();
  auto video = std::make_shared<native::Video>();
  video->setSmoothing(true);
  QImage screen;
  QElapsedTimer t;
  // Listeners run in registration order: the clock starts before the video object's own
  // handler converts the picture, and the drawing follows it.
  stream->addEventListener(device::VideoStream::FRAME, nullptr, "begin", [&](core::Event&) { t.start(); });
  if (plane) {
    stage->videoPlane().attachStream(stream);
  } else {
    stage->addChild(video);
    video->attachStream(stream);
  }
  stream->addEventListener(device::VideoStream::FRAME, nullptr, "present", [&](core::Event&) {
    ++r.frames;
    const QRect fit = SimpleStageVideo::fitRect(stream->videoSize().width(), stream->videoSize().height(), STAGE_W,
                                                STAGE_H, "center");
    if (plane) stream->currentFrame(fit.size());
    const double converted = t.nsecsElapsed() / 1e6;
    if (plane) {
      // As the simulator composes a frame while the 2D layer is hidden: the plane, then the
      // native layer over it.
      stage->videoPlane().setViewport(fit);
      if (screen.size() != QSize(STAGE_W, STAGE_H))
        screen = QImage(STAGE_W, STAGE_H, QImage::Format_ARGB32_Premultiplied);
      screen.fill(0xFF000000u);
      QPainter painter(&screen);
      stage->videoPlane().paint(painter);
      painter.end();
      vesto::Renderer::render(*stage, screen, QSize(STAGE_W, STAGE_H), false);
    } else {
      video->setPosition(fit.x(), fit.y());
      video->setDisplaySize(fit.width(), fit.height());
      vesto::Renderer::render(*stage, screen, QSize(STAGE_W, STAGE_H), true);
    }
    benchmark::DoNotOptimize(screen.constBits());
    r.convertMs.push_back(converted);
    r.drawMs.push_back(t.nsecsElapsed() / 1e6 - converted);
  });
  QEventLoop loop;
  stream->addEventListener(device::VideoStream::PLAYBACK_END, nullptr, "end", [&](core::Event&) {
    r.ended = true;
    loop.quit();
  });
  stream->addEventListener(device::VideoStream::PLAYBACK_ERROR, nullptr, "error", [&](core::Event&) {
    r.failed = true;
    loop.quit();
  });
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  const double cpu0 = cpuMs();
  stream->open();
  stream->play(clipPath());
  loop.exec();
  r.cpuMs = cpuMs() - cpu0;
  stream->close();
  if (const char* shot = std::getenv("VIDEO_BENCH_SCREENSHOT")) screen.save(QString::fromLocal8Bit(shot) + (plane ? "-plane.png" : "-object.png"));
  return r;
}

double mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / v.size();
}
double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
}

void BM_FfmpegDecodeToNull(benchmark::State& state) {
  for (auto _ : state) {
    const Ffmpeg& f = ffmpeg();
    if (!f.ok) {
      state.SkipWithError("ffmpeg is missing or could not decode the intro video");
      return;
    }
    state.SetIterationTime(f.cpuMs / 1e3);
    state.counters["frames"] = f.frames;
    state.counters["cpu_ms_per_frame"] = f.cpuMs / f.frames;
  }
}

void BM_DecodeAndPresent(benchmark::State& state) {
  const bool plane = state.range(0) != 0;
  for (auto _ : state) {
    const Playback p = play(plane);
    if (!p.ended || p.frames == 0) {
      state.SkipWithError(p.failed ? "the intro video could not be played" : "no end of playback within 60 s");
      return;
    }
    state.SetIterationTime(p.cpuMs / 1e3);
    const double perFrame = p.cpuMs / p.frames;
    std::vector<double> present(p.convertMs.size());
    for (std::size_t i = 0; i < present.size(); ++i) present[i] = p.convertMs[i] + p.drawMs[i];
    state.counters["frames"] = p.frames;
    state.counters["dropped"] = ffmpeg().ok ? std::max(0, ffmpeg().frames - p.frames) : -1;
    state.counters["cpu_ms_per_frame"] = perFrame;
    state.counters["vs_ffmpeg"] = ffmpeg().ok ? perFrame / (ffmpeg().cpuMs / ffmpeg().frames) : 0;
    state.counters["present_ms_mean"] = mean(present);
    state.counters["present_ms_p95"] = percentile(present, 0.95);
    state.counters["convert_ms_mean"] = mean(p.convertMs);
    state.counters["draw_ms_mean"] = mean(p.drawMs);
  }
}

BENCHMARK(BM_FfmpegDecodeToNull)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// plane 1: the simulator's hardware video plane; plane 0: the video object on the native list.
BENCHMARK(BM_DecodeAndPresent)->Arg(1)->Arg(0)->ArgName("plane")->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
