// Lays out the stand-in's sample content: copies the two lists and draws each listed media,
// pictures with QPainter and short videos with ffmpeg.
//   standin_contentgen <source folder> <output folder> <ffmpeg>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace {

int fail(const QString& what) {
  std::fprintf(stderr, "standin_contentgen: %s\n", qPrintable(what));
  return 1;
}

QColor colourOf(int id) { return QColor::fromHsv((id * 47) % 360, 180, 220); }

bool drawPicture(const QString& path, int id) {
  QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 256, 256);
  g.setColorAt(0, colourOf(id));
  g.setColorAt(1, colourOf(id).darker(220));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(8, 8, 240, 240, 32, 32);
  p.setBrush(Qt::white);
  for (int i = 0; i < id % 5 + 1; ++i) p.drawEllipse(QPointF(48 + i * 40, 128), 14, 14);
  p.end();
  return img.save(path, "PNG");
}

bool makeVideo(const QString& ffmpeg, const QString& path, int id) {
  const QString colour = colourOf(id).name();
  QProcess proc;
  proc.start(ffmpeg, {"-y",
                      "-loglevel",
                      "error",
                      "-f",
                      "lavfi",
                      "-i",
                      QStringLiteral("color=c=%1:s=320x240:d=2:r=25").arg(colour),
                      "-f",
                      "lavfi",
                      "-i",
                      "testsrc=s=96x72:d=2:r=25",
                      "-filter_complex",
                      "[0][1]overlay=x='t*100':y=84",
                      "-c:v",
                      "mpeg4",
                      "-q:v",
                      "5",
                      "-pix_fmt",
                      "yuv420p",
                      path});
  if (!proc.waitForFinished(120000)) return false;
  return proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (argc != 4) return fail("usage: standin_contentgen <source folder> <output folder> <ffmpeg>");
  const QDir src(QString::fromLocal8Bit(argv[1]));
  const QDir out(QString::fromLocal8Bit(argv[2]));
  const QString ffmpeg = QString::fromLocal8Bit(argv[3]);
  if (!QDir().mkpath(out.filePath("media"))) return fail("cannot create " + out.path());
  for (const char* name : {"rules.xml", "medias.xml"}) {
    QFile::remove(out.filePath(name));
    if (!QFile::copy(src.filePath(name), out.filePath(name))) return fail(QStringLiteral("cannot copy ") + name);
  }
  QFile medias(src.filePath("medias.xml"));
  QDomDocument doc;
  if (!medias.open(QIODevice::ReadOnly) || !doc.setContent(&medias)) return fail("medias.xml is not readable XML");
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const int id = e.firstChildElement("id").text().toInt();
    const QString ext = e.firstChildElement("extension").text();
    const QString path = out.filePath("media/" + e.firstChildElement("fileID").text() + "." + ext);
    const bool ok = ext == QLatin1String("mp4") ? makeVideo(ffmpeg, path, id) : drawPicture(path, id);
    if (!ok) return fail("cannot make " + path);
  }
  return 0;
}
