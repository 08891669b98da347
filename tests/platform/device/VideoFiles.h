#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>

// Video files for the tests: box skeletons built in memory, real clips encoded by ffmpeg, and a
// real clip whose container claims another picture size than its pictures have.
namespace videofiles {

inline QByteArray be(std::uint64_t v, int bytes) {
  QByteArray b(bytes, '\0');
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) b[i] = char(v & 0xFF);
  return b;
}

inline QByteArray box(const char* type, const QByteArray& payload) {
  return be(8 + payload.size(), 4) + QByteArray(type, 4) + payload;
}

// A track header of version 0 or 1 giving w x h (16.16 fixed point).
inline QByteArray tkhd(int w, int h, int version = 0) {
  QByteArray p = be(std::uint32_t(version) << 24, 4);
  p += QByteArray(version == 1 ? 32 : 20, '\0');  // times, track id, duration
  p += QByteArray(8 + 8 + 36, '\0');              // reserved, layer, group, volume, matrix
  return box("tkhd", p + be(std::uint32_t(w) << 16, 4) + be(std::uint32_t(h) << 16, 4));
}

inline QByteArray hdlr(const char* handler) {
  return box("hdlr", QByteArray(8, '\0') + QByteArray(handler, 4) + QByteArray(13, '\0'));
}

// A sample description list with one visual entry of w x h (none when w is negative).
inline QByteArray stsd(int w, int h) {
  if (w < 0) return box("stsd", QByteArray(4, '\0') + be(0, 4));
  const QByteArray entry = box("avc1", QByteArray(24, '\0') + be(w, 2) + be(h, 2) + QByteArray(50, '\0'));
  return box("stsd", QByteArray(4, '\0') + be(1, 4) + entry);
}

inline QByteArray trak(const QByteArray& header, const char* handler, const QByteArray& descriptions) {
  return box("trak", header + box("mdia", hdlr(handler) + box("minf", box("stbl", descriptions))));
}

inline QByteArray videoTrak(int w, int h) { return trak(tkhd(w, h), "vide", stsd(w, h)); }

inline QByteArray moov(const QByteArray& traks) { return box("moov", box("mvhd", QByteArray(100, '\0')) + traks); }

inline QByteArray ftyp() { return box("ftyp", QByteArray("isom") + be(0x200, 4) + QByteArray("isomavc1")); }

// ftyp, a media box of mediaBytes and the movie box after it, as most encoders write them.
inline QByteArray movieAtEnd(const QByteArray& movie, int mediaBytes = 5000) {
  return ftyp() + box("mdat", QByteArray(mediaBytes, '\x5a')) + movie;
}

// Encodes a clip of testsrc at size (WxH) and rate with ffmpeg; false when ffmpeg is missing or
// fails.
inline bool encode(const QString& file, const QString& size, const QStringList& extra = {}, double seconds = 0.5,
                   int rate = 10) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (ffmpeg.isEmpty()) return false;
  QProcess p;
  p.start(ffmpeg, QStringList{"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                              QStringLiteral("testsrc=size=%1:rate=%2").arg(size).arg(rate), "-t",
                              QString::number(seconds), "-pix_fmt", "yuv420p", "-c:v", "libx264"} +
                      extra + QStringList{"-y", file});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The clip with every track header and visual sample description claiming w x h; its pictures
// stay as they were, so a decoder that opens it plays it.
inline QByteArray claimingSize(QByteArray clip, int w, int h) {
  for (qsizetype at = clip.indexOf("tkhd"); at >= 4; at = clip.indexOf("tkhd", at + 4)) {
    const int field = uchar(clip[at + 4]) == 1 ? 88 : 76;
    clip.replace(at + 4 + field, 8, be(std::uint32_t(w) << 16, 4) + be(std::uint32_t(h) << 16, 4));
  }
  for (const char* entry : {"avc1", "mp4v"})
    for (qsizetype at = clip.indexOf(entry); at >= 4; at = clip.indexOf(entry, at + 4))
      if (clip.mid(at + 4, 6) == QByteArray(6, '\0'))  // a sample entry, not the brand in ftyp
        clip.replace(at + 4 + 24, 4, be(w, 2) + be(h, 2));
  return clip;
}

}  // namespace videofiles
