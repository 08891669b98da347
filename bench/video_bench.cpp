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
// The other side does the same work with ffmpeg: `ffmpeg -re -i F -vf
// scale=W:H:flags=fast_bilinear,format=bgra -f null -` decodes, scales to the shown size W x H and
// converts to BGRA, paced at the clip's rate, in every repetition right before the app's side and
// on the same cores (VIDEO_BENCH_CPUS, e.g. "0-3", pins the whole process and so both sides; by
// default both get what the process has). Its per-frame cost is its reported user plus system
// time over its frame count. Its scaler is of the app's class: the app filters luma between the
// two nearest samples each way and takes chroma from the nearest sample, so ffmpeg's
// fast_bilinear is the fair match; its default, bicubic with filtered chroma, does more work and
// is reported beside it alone (BM_FfmpegDecodeScaleToBgra/scaler:1). Both comparisons run
// REPETITIONS times and are read at their median, which one slow run does not move.
//
// BM_PeakMemory plays, each made by ffmpeg at start, the largest picture the platform accepts
// (3840x2160), an 8192x8192 file that its container refuses, an 8192x8192 one whose track header
// and sample entry claim 640x360 (its parameter sets untouched), and one whose honest boxes give
// 640x360 and whose stream turns to 8192x8192 after its first frames; and it reports the peak
// resident memory added over the play (the kernel's peak is reset before each), the time to the
// verdict (end or error) and the longest loop turn.
//
// BM_LoopTurns starts and closes a valid file (closed while it plays), the same file cut short,
// random bytes and a container whose media is missing, and reports the longest loop turn at the
// start (from the call to the first picture, error or end) and at the close (the call and the
// turns after it), and the time from the call to that verdict (`verdict` 1 picture, 2 error,
// 3 end, 0 none within VERDICT_WAIT_MS). The first start in the process, with the media
// backend's set-up, is reported apart.
//
// Targets: per-frame cost at most 1.5 times ffmpeg's, presentation under 2 ms a frame, no
// picture dropped over the clip, a picture refused by its container under 20 MB, one the
// decoder makes beyond the bounds under 600 MB, every loop turn under 50 ms.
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
// Runs of each comparison with ffmpeg, read at their median.
constexpr int REPETITIONS = 9;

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

// ffmpeg decoding the clip, scaling it to the shown size by scaler (swscale's flags) and
// converting it to BGRA, at the clip's rate.
Ffmpeg runFfmpeg(const QString& scaler = QStringLiteral("fast_bilinear")) {
  Ffmpeg r;
  const QString exe = QStandardPaths::findExecutable("ffmpeg");
  const QSize shown = shownSize();
  if (exe.isEmpty() || shown.isEmpty()) return r;
  QProcess p;
  p.start(exe, {"-hide_banner", "-nostdin", "-benchmark", "-re", "-i", clipPath(), "-vf",
                QStringLiteral("scale=%1:%2:flags=%3,format=bgra").arg(shown.width()).arg(shown.height()).arg(scaler),
                "-pix_fmt", "bgra", "-f", "null", "-"});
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
  const QString scaler = state.range(0) == 0 ? QStringLiteral("fast_bilinear") : QStringLiteral("bicubic");
  for (auto _ : state) {
    const Ffmpeg f = runFfmpeg(scaler);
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

// Runs ffmpeg with args; whether it made its output.
bool ffmpeg(const QStringList& args) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error"} + args);
  return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Two seconds of black of size at 5 frames a second in H.264, as the reported bomb was made, into
// file (an MP4, or a raw stream with format "h264"); extra options before the output. The encoder
// keeps its default references and B-frames (what the decoder holds) but looks ahead only a few
// frames on two threads: at 8192x8192 its defaults take over 20 GB while encoding.
bool encodeBlack(const QString& file, const QString& size, const QStringList& extra = {}, double seconds = 2) {
  return ffmpeg(QStringList{"-f", "lavfi", "-i", "color=black:size=" + size + ":rate=5", "-t",
                            QString::number(seconds), "-c:v", "libx264", "-pix_fmt", "yuv420p", "-threads", "2",
                            "-rc-lookahead", "5"} +
                extra + QStringList{"-y", file});
}

// The clip with every track header and visual sample entry claiming w x h; the parameter sets
// (avcC) and the pictures stay as they were.
QByteArray claimingSize(QByteArray clip, int w, int h) {
  const auto be32 = [](quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
  };
  const auto be16 = [](quint16 v) {
    QByteArray b(2, '\0');
    qToBigEndian(v, b.data());
    return b;
  };
  for (qsizetype at = clip.indexOf("tkhd"); at >= 4; at = clip.indexOf("tkhd", at + 4)) {
    const int field = uchar(clip[at + 4]) == 1 ? 88 : 76;
    clip.replace(at + 4 + field, 8, be32(quint32(w) << 16) + be32(quint32(h) << 16));
  }
  for (qsizetype at = clip.indexOf("avc1"); at >= 4; at = clip.indexOf("avc1", at + 4))
    if (clip.mid(at + 4, 6) == QByteArray(6, '\0'))  // a sample entry, not the brand in ftyp
      clip.replace(at + 4 + 24, 4, be16(quint16(w)) + be16(quint16(h)));
  return clip;
}

// The files of BM_PeakMemory, made once per process; empty when ffmpeg fails. The two that get
// past the container's check hold 60 pictures of 8192x8192: a decoder that is let go on takes
// more memory the longer they are.
enum class Bomb { Largest, Refused, Disguised, Switching };
constexpr double ATTACK_SECONDS = 12;

QString bombFile(Bomb kind) {
  static QHash<int, QString> made;
  if (made.contains(int(kind))) return made[int(kind)];
  const QDir dir(workDir().path());
  QString file;
  switch (kind) {
    case Bomb::Largest:
      file = dir.filePath("black-3840x2160.mp4");
      if (!encodeBlack(file, "3840x2160")) file.clear();
      break;
    case Bomb::Refused:
      file = dir.filePath("black-8192x8192.mp4");
      if (!encodeBlack(file, "8192x8192")) file.clear();
      break;
    case Bomb::Disguised: {
      // Made at full size (level 6.2), then its boxes rewritten to claim 640x360.
      const QString full = dir.filePath("full-8192x8192.mp4");
      file = dir.filePath("disguised-8192x8192.mp4");
      QFile in(full), out(file);
      if (!encodeBlack(full, "8192x8192", {"-level", "6.2"}, ATTACK_SECONDS) || !in.open(QIODevice::ReadOnly) ||
          !out.open(QIODevice::WriteOnly) || out.write(claimingSize(in.readAll(), 640, 360)) < 0)
        file.clear();
      break;
    }
    case Bomb::Switching: {
      // Two raw streams one after the other, put in MP4 as they are: the boxes give the first
      // stream's 640x360, the second's parameter sets stay in its samples.
      const QString first = dir.filePath("first.h264"), second = dir.filePath("second.h264");
      const QString both = dir.filePath("both.h264");
      file = dir.filePath("switching-8192x8192.mp4");
      QFile a(first), b(second), ab(both);
      const bool raw = encodeBlack(first, "640x360", {"-f", "h264"}, 1) &&
                       encodeBlack(second, "8192x8192", {"-level", "6.2", "-f", "h264"}, ATTACK_SECONDS) &&
                       a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && ab.open(QIODevice::WriteOnly) &&
                       ab.write(a.readAll() + b.readAll()) > 0;
      ab.close();
      if (!raw || !ffmpeg({"-framerate", "5", "-f", "h264", "-i", both, "-c", "copy", "-y", file})) file.clear();
      break;
    }
  }
  made[int(kind)] = file;
  return file;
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
  const QString file = bombFile(Bomb(state.range(0)));
  if (file.isEmpty()) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  for (auto _ : state) {
    auto stream = device::QtVideoStreamKit().create();
    bool ended = false, failed = false;
    int frames = 0;
    stream->addEventListener(device::VideoStream::PLAYBACK_END, nullptr, "end", [&](core::Event&) { ended = true; });
    stream->addEventListener(device::VideoStream::PLAYBACK_ERROR, nullptr, "error",
                             [&](core::Event&) { failed = true; });
    stream->addEventListener(device::VideoStream::FRAME, nullptr, "frame", [&](core::Event&) {
      ++frames;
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
    double turn = runLoop([&] { return ended || failed; }, 30000);
    const double verdictMs = t.nsecsElapsed() / 1e6;
    stream->close();
    turn = std::max(turn, runLoop([] { return false; }, 200));
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
    state.counters["added_mb"] = (statusKb("VmHWM:") - before) / 1024.0;
    state.counters["refused"] = failed;
    state.counters["ended"] = ended;
    state.counters["frames"] = frames;
    state.counters["verdict_ms"] = verdictMs;
    state.counters["longest_turn_ms"] = turn;
  }
}

// The first start in the process, with the media backend's set-up: measured in main().
double firstStartMs = -1;

// How long a start is waited for: beyond any time-out of the backends.
constexpr int VERDICT_WAIT_MS = 30000;

struct Turns {
  double startMs = 0, closeMs = 0, verdictMs = 0;
  int verdict = 0;  // 1 a picture, 2 the error notice, 3 the end, 0 none within VERDICT_WAIT_MS
};

// Starts file, waits for its first picture, error or end, lets a playing one go on for playMs,
// closes it; the longest loop turns and the time to the verdict.
Turns startAndClose(const QString& file, int playMs = 500) {
  Turns r;
  auto stream = device::QtVideoStreamKit().create();
  stream->addEventListener(device::VideoStream::FRAME, nullptr, "frame", [&](core::Event&) {
    if (!r.verdict) r.verdict = 1;
  });
  stream->addEventListener(device::VideoStream::PLAYBACK_ERROR, nullptr, "error", [&](core::Event&) {
    if (!r.verdict) r.verdict = 2;
  });
  stream->addEventListener(device::VideoStream::PLAYBACK_END, nullptr, "end", [&](core::Event&) {
    if (!r.verdict) r.verdict = 3;
  });
  QElapsedTimer call;
  call.start();
  stream->open();
  stream->play(file);
  const double startCall = call.nsecsElapsed() / 1e6;
  r.startMs = std::max(startCall, runLoop([&] { return r.verdict != 0; }, VERDICT_WAIT_MS));
  r.verdictMs = call.nsecsElapsed() / 1e6;
  if (r.verdict == 1) runLoop([] { return false; }, playMs);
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
    state.counters["verdict_ms"] = t.verdictMs;
    state.counters["verdict"] = t.verdict;
    state.counters["first_start_turn_ms"] = firstStartMs;
  }
}

// scaler 0: fast_bilinear, the app's class of scaler; 1: bicubic, ffmpeg's default.
BENCHMARK(BM_FfmpegDecodeScaleToBgra)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("scaler")
    ->Iterations(1)
    ->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// plane 1: the simulator's hardware video plane; plane 0: the video object on the native list.
BENCHMARK(BM_DecodeAndPresent)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("plane")
    ->Iterations(1)
    ->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// 0: the largest picture accepted, 3840x2160; 1: an 8192x8192 file its container refuses;
// 2: 8192x8192 behind boxes claiming 640x360; 3: 640x360 turning to 8192x8192 midway.
BENCHMARK(BM_PeakMemory)
    ->DenseRange(0, 3)
    ->ArgName("file")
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
