// Decode and present the installed intro video as the app plays it, beside ffmpeg doing the same
// work, in the same run; the memory a video's picture takes; and how long the loop is held when a
// video starts and when it is closed.
//
// The app's side plays the whole clip at normal speed through the platform's playback stream
// (Qt Multimedia) and, at every decoded picture, does what the phone does to show it: converts
// the picture and draws it into the 640x1136 native layer, fitted and smoothed, either through
// the hardware video plane of the simulator or through the video object on the native display
// list. Its per-frame cost is the process's CPU time (every thread) over the whole clip divided
// by the clip's frames; the presentation step (picture to screen) is timed on its own. A
// picture counts as shown once however often it is told: `dropped` is the clip's distinct
// pictures (consecutive frames that differ, by ffmpeg's per-frame checksums) less the distinct
// pictures shown, since a clip may hold the same picture twice in a row.
//
// The other side does the same work with ffmpeg: `ffmpeg -re -i F -vf scale=W:H -pix_fmt bgra
// -f null -` decodes, scales to the shown size W x H and converts to BGRA, paced at the clip's
// rate, in every repetition right before the app's side and on the same cores (VIDEO_BENCH_CPUS,
// e.g. "0-3", pins the whole process and so both sides; by default both get what the process
// has). Its per-frame cost is its reported user plus system time over its frame count.
//
// BM_PeakMemory plays the largest picture the platform accepts (3840x2160) and the 8192x8192
// file that it refuses, each made by ffmpeg at start, and reports the peak resident memory added
// over the play (the kernel's peak is reset before each).
//
// BM_LoopTurns starts and closes a valid file (closed while it plays), the same file cut short,
// random bytes and a container whose media is missing, and reports the longest loop turn at the
// start (from the call to the first picture or error) and at the close (the call and the turns
// after it). The first start in the process, with the media backend's set-up, is reported apart.
//
// Targets: per-frame cost at most 1.5 times ffmpeg's, presentation under 2 ms a frame, no
// picture dropped over the clip, a refused picture under 20 MB, every loop turn under 50 ms.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// The size the intro is shown at on the stage.
QSize shownSize() {
  static const QSize size = [] {
    QProcess p;
    p.start(QStandardPaths::findExecutable("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                        "stream=width,height", "-of", "csv=p=0", clipPath()});
    if (!p.waitForFinished(30000)) return QSize();
    const QStringList wh = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(',');
    if (wh.size() != 2) return QSize();
    return SimpleStageVideo::fitRect(wh[0].toInt(), wh[1].toInt(), STAGE_W, STAGE_H, "center").size();
  }();
  return size;
}

// ffmpeg decoding the clip, scaling it to the shown size and converting it to BGRA, at the
// clip's rate.
Ffmpeg runFfmpeg() {
  Ffmpeg r;
  const QString exe = QStandardPaths::findExecutable("ffmpeg");
  const QSize shown = shownSize();
  if (exe.isEmpty() || shown.isEmpty()) return r;
  QProcess p;
  p.start(exe, {"-hide_banner", "-nostdin", "-benchmark", "-re", "-i", clipPath(), "-vf",
                QStringLiteral("scale=%1:%2").arg(shown.width()).arg(shown.height()), "-pix_fmt", "bgra", "-f", "null",
                "-"});
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return r;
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

// How many of the clip's frames differ from the one before (the first counts): what a player
// that drops nothing shows as distinct pictures. -1 when ffmpeg cannot tell.
int clipDistinctPictures() {
  static const int count = [] {
    const QString exe = QStandardPaths::findExecutable("ffmpeg");
    if (exe.isEmpty()) return -1;
    QProcess p;
    p.start(exe, {"-hide_banner", "-nostdin", "-v", "error", "-i", clipPath(), "-map", "0:v:0", "-f", "framemd5", "-"});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return -1;
    int distinct = 0;
    QByteArray last;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
      if (line.isEmpty() || line.startsWith('#')) continue;
      const QByteArray sum = line.split(',').last().trimmed();
      if (sum != last) ++distinct;
      last = sum;
    }
    return distinct > 0 ? distinct : -1;
  }();
  return count;
}

// A few rows of the picture, enough to tell two pictures of the clip apart.
std::size_t pictureKey(const QImage& picture) {
  std::size_t key = 0;
  for (int y = 0; y < picture.height(); y += 7)
    key = key * 31 + qHashBits(picture.constScanLine(y), picture.bytesPerLine());
  return key;
}

struct Playback {
  bool ended = false, failed = false;
  int frames = 0, distinct = 0;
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
  std::size_t lastKey = 0;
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
    const std::size_t key = pictureKey(stream->currentFrame(fit.size()));
    if (key != lastKey) ++r.distinct;
    lastKey = key;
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

void BM_FfmpegDecodeScaleToBgra(benchmark::State& state) {
  for (auto _ : state) {
    const Ffmpeg f = runFfmpeg();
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
    state.PauseTiming();
    const Ffmpeg reference = runFfmpeg();
    state.ResumeTiming();
    const Playback p = play(plane);
    if (!p.ended || p.frames == 0) {
      state.SkipWithError(p.failed ? "the intro video could not be played" : "no end of playback within 60 s");
      return;
    }
    state.SetIterationTime(p.cpuMs / 1e3);
    const int clipFrames = reference.ok ? reference.frames : p.frames;
    const double perFrame = p.cpuMs / clipFrames;
    std::vector<double> present(p.convertMs.size());
    for (std::size_t i = 0; i < present.size(); ++i) present[i] = p.convertMs[i] + p.drawMs[i];
    state.counters["frames"] = p.frames;
    state.counters["distinct"] = p.distinct;
    const int clipDistinct = clipDistinctPictures();
    state.counters["clip_distinct"] = clipDistinct;
    state.counters["dropped"] = clipDistinct > 0 ? std::max(0, clipDistinct - p.distinct) : -1;
    state.counters["cpu_ms_per_frame"] = perFrame;
    state.counters["ffmpeg_cpu_ms_per_frame"] = reference.ok ? reference.cpuMs / reference.frames : 0;
    state.counters["vs_ffmpeg"] = reference.ok ? perFrame / (reference.cpuMs / reference.frames) : 0;
    state.counters["present_ms_mean"] = mean(present);
    state.counters["present_ms_p95"] = percentile(present, 0.95);
    state.counters["convert_ms_mean"] = mean(p.convertMs);
    state.counters["draw_ms_mean"] = mean(p.drawMs);
  }
}

// ---- memory and loop turns ----

// A field of /proc/self/status in kB.
long statusKb(const char* field) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
  return -1;
}

// Sets the kernel's peak resident size back to the present one.
bool resetPeak() {
  QFile f("/proc/self/clear_refs");
  return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

const QTemporaryDir& workDir() {
  static const QTemporaryDir dir;
  return dir;
}

// A black clip of size made by ffmpeg as the reported bomb was, once per process; empty when
// ffmpeg fails.
QString blackClip(const QString& size) {
  const QString file = workDir().filePath("black-" + size + ".mp4");
  if (QFile::exists(file)) return file;
  QProcess p;
  p.start(QStandardPaths::findExecutable("ffmpeg"),
          {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "color=black:size=" + size + ":rate=5", "-t", "2",
           "-c:v", "libx264", "-pix_fmt", "yuv420p", "-y", file});
  return p.waitForFinished(300000) && p.exitCode() == 0 ? file : QString();
}

// Runs the loop until done() holds or timeoutMs pass; the longest turn seen, in ms.
double runLoop(const std::function<bool()>& done, int timeoutMs) {
  QEventLoop loop;
  QElapsedTimer gap, total;
  double worst = 0;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    worst = std::max(worst, gap.nsecsElapsed() / 1e6);
    gap.restart();
    if (done() || total.elapsed() >= timeoutMs) loop.quit();
  });
  gap.start();
  total.start();
  tick.start();
  loop.exec();
  return worst;
}

void BM_PeakMemory(benchmark::State& state) {
  const bool refused = state.range(0) != 0;
  const QString file = blackClip(refused ? "8192x8192" : "3840x2160");
  if (file.isEmpty()) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  for (auto _ : state) {
    auto stream = device::QtVideoStreamKit().create();
    bool ended = false, failed = false;
    stream->addEventListener(device::VideoStream::PLAYBACK_END, nullptr, "end", [&](core::Event&) { ended = true; });
    stream->addEventListener(device::VideoStream::PLAYBACK_ERROR, nullptr, "error",
                             [&](core::Event&) { failed = true; });
    stream->addEventListener(device::VideoStream::FRAME, nullptr, "frame", [&](core::Event&) {
      const QSize v = stream->videoSize();
      benchmark::DoNotOptimize(
          stream->currentFrame(SimpleStageVideo::fitRect(v.width(), v.height(), STAGE_W, STAGE_H, "center").size()));
    });
    const long before = statusKb("VmRSS:");
    if (!resetPeak()) {
      state.SkipWithError("the peak resident size cannot be reset here");
      return;
    }
    QElapsedTimer t;
    t.start();
    stream->open();
    stream->play(file);
    runLoop([&] { return ended || failed; }, 30000);
    stream->close();
    runLoop([] { return false; }, 200);
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
    state.counters["added_mb"] = (statusKb("VmHWM:") - before) / 1024.0;
    state.counters["refused"] = failed;
    state.counters["ended"] = ended;
  }
}

// The first start in the process, with the media backend's set-up: measured in main().
double firstStartMs = -1;

struct Turns {
  double startMs = 0, closeMs = 0;
};

// Starts file, waits for its first picture or its error, lets a playing one go on for
// playMs, closes it; the longest loop turns.
Turns startAndClose(const QString& file, int playMs = 500) {
  Turns r;
  auto stream = device::QtVideoStreamKit().create();
  bool frame = false, failed = false;
  stream->addEventListener(device::VideoStream::FRAME, nullptr, "frame", [&](core::Event&) { frame = true; });
  stream->addEventListener(device::VideoStream::PLAYBACK_ERROR, nullptr, "error", [&](core::Event&) { failed = true; });
  QElapsedTimer call;
  call.start();
  stream->open();
  stream->play(file);
  const double startCall = call.nsecsElapsed() / 1e6;
  r.startMs = std::max(startCall, runLoop([&] { return frame || failed; }, 5000));
  if (!failed) runLoop([] { return false; }, playMs);
  call.restart();
  stream->close();
  stream.reset();
  const double closeCall = call.nsecsElapsed() / 1e6;
  r.closeMs = std::max(closeCall, runLoop([] { return false; }, 300));
  return r;
}

// The intro, cut to half, random bytes and the intro without its media, as .mp4 files.
QString brokenFile(int kind) {
  QFile in(clipPath());
  if (!in.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = in.readAll();
  const QString names[] = {"", "cut.mp4", "random.mp4", "hollow.mp4"};
  if (kind == 1) bytes = bytes.left(bytes.size() / 2);
  if (kind == 2)
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
  if (kind == 3) {
    // Every top-level box kept but the media, which is left empty.
    QByteArray hollow;
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
      const qsizetype size = qFromBigEndian<quint32>(bytes.constData() + at);
      if (size < 8) break;
      hollow += bytes.mid(at + 4, 4) == "mdat" ? QByteArray::fromHex("000000086d646174") : bytes.mid(at, size);
      at += size;
    }
    bytes = hollow;
  }
  const QString file = workDir().filePath(names[kind]);
  QFile out(file);
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? file : QString();
}

void BM_LoopTurns(benchmark::State& state) {
  const int kind = int(state.range(0));
  const QString file = kind == 0 ? clipPath() : brokenFile(kind);
  if (file.isEmpty()) {
    state.SkipWithError("the file could not be made");
    return;
  }
  for (auto _ : state) {
    const Turns t = startAndClose(file);
    state.SetIterationTime((t.startMs + t.closeMs) / 1e3);
    state.counters["start_turn_ms"] = t.startMs;
    state.counters["close_turn_ms"] = t.closeMs;
    state.counters["first_start_turn_ms"] = firstStartMs;
  }
}

BENCHMARK(BM_FfmpegDecodeScaleToBgra)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// plane 1: the simulator's hardware video plane; plane 0: the video object on the native list.
BENCHMARK(BM_DecodeAndPresent)->Arg(1)->Arg(0)->ArgName("plane")->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// 0: the largest picture accepted, 3840x2160; 1: the 8192x8192 file, refused.
BENCHMARK(BM_PeakMemory)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("refused")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// 0: the intro, closed while it plays; 1: cut to half; 2: random bytes; 3: its container without media.
BENCHMARK(BM_LoopTurns)
    ->DenseRange(0, 3)
    ->ArgName("file")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (const char* cpus = std::getenv("VIDEO_BENCH_CPUS")) {
    // "a-b" or "a": both sides run on these cores, ffmpeg by inheritance.
    const QStringList range = QString::fromLatin1(cpus).split('-');
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = range.value(0).toInt(); c <= range.value(range.size() - 1).toInt(); ++c) CPU_SET(c, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0) std::perror("VIDEO_BENCH_CPUS");
  }
  benchmark::Initialize(&argc, argv);
  firstStartMs = startAndClose(clipPath()).startMs;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
