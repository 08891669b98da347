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
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int fail(const QString& what) {
  std::fprintf(stderr, "standin_contentgen: %s\n", qPrintable(what));
  return 1;
}

// The hue moves 47 degrees per id and wraps at 360, so id 8 gives 376 % 360 = 16. As 47 and 360
// share no factor, a hue comes back only after 360 ids.
QColor colourOf(int id) { return QColor::fromHsv((id * 47) % 360, 180, 220); }

// The catalogue's pictures are told apart by the end of their file id: "_icon" a square icon,
// "_header" a wide banner with the item's name, "_picture" a large picture; others a small tile.
QSize sizeFor(const QString& fileId) {
  if (fileId.endsWith(QLatin1String("_icon"))) return {192, 192};
  if (fileId.endsWith(QLatin1String("_header"))) return {720, 400};
  if (fileId.endsWith(QLatin1String("_picture"))) return {600, 480};
  return {256, 256};
}

// The item's name: the middle of "prod_tyres_header" and the like.
QString nameOf(const QString& fileId) {
  const QStringList parts = fileId.split(QLatin1Char('_'));
  // Drops the first and last of the parts and joins the rest: "prod_winter_tyres_header" becomes
  // "WINTER TYRES". With fewer than three parts there is no middle, so the whole id is used.
  return parts.size() >= 3 ? parts.mid(1, parts.size() - 2).join(QLatin1Char(' ')).toUpper() : fileId.toUpper();
}

bool drawPicture(const QString& path, const QString& fileId, int id) {
  const QSize size = sizeFor(fileId);
  const int w = size.width(), h = size.height();
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels. Clearing it also keeps the corners outside the rounded
  // rectangle transparent.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, colourOf(id));
  // darker(220) divides the brightness by 2.2, so the gradient runs from value 220 down to 100 in
  // the same hue.
  g.setColorAt(1, colourOf(id).darker(220));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  // The corner radius follows the shorter side: 24 for a 192x192 icon, 50 for a 720x400 banner.
  const qreal r = std::min(w, h) / 8.0;
  p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), r, r);
  // Rings and dots, a different pattern per media.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 120), std::max(2, h / 60)));
  // Two to five rings, each 0.08 of the height wider than the one before: id 7 gives 7 % 4 + 2 = 5
  // rings, the largest with radius 0.44 h.
  for (int i = 0; i < id % 4 + 2; ++i)
    p.drawEllipse(QPointF(w * 0.75, h * 0.35), h * (0.12 + 0.08 * i), h * (0.12 + 0.08 * i));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // One to five dots; id 7 gives 7 % 5 + 1 = 3. Ring and dot counts together repeat only every 20
  // ids.
  for (int i = 0; i < id % 5 + 1; ++i) p.drawEllipse(QPointF(w * (0.15 + 0.1 * i), h * 0.8), h / 24.0, h / 24.0);
  // Only the banner and the large picture are wide enough for the name; icons and tiles stay
  // without text.
  if (w > 256) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(h / 8);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(w * 0.06, h * 0.1, w * 0.88, h * 0.5), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               nameOf(fileId));
  }
  // Painting has to be finished before the image is written out.
  p.end();
  return img.save(path, "PNG");
}

// Makes a two-second clip in the media's colour with a small test pattern sliding across it. At
// 100 pixels a second the 96 pixel wide pattern ends near x = 200, still inside the 320 pixel
// frame; y = 84 centres its 72 rows in 240. The arguments go to ffmpeg as a list without a shell,
// so paths with spaces need no quoting.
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
  // False both when ffmpeg could not be started and when it is still running after two minutes.
  if (!proc.waitForFinished(120000)) return false;
  return proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while the application object is built, so this has to come first.
  // "offscreen" lets the painting work without a display; a value set by the caller is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (argc != 4) return fail("usage: standin_contentgen <source folder> <output folder> <ffmpeg>");
  const QDir src(QString::fromLocal8Bit(argv[1]));
  const QDir out(QString::fromLocal8Bit(argv[2]));
  const QString ffmpeg = QString::fromLocal8Bit(argv[3]);
  if (!QDir().mkpath(out.filePath("media"))) return fail("cannot create " + out.path());
  for (const char* name : {"rules.xml", "medias.xml"}) {
    // QFile::copy refuses to overwrite, so a list left by an earlier run has to go first. The
    // result is ignored because on a first run there is nothing to remove.
    QFile::remove(out.filePath(name));
    if (!QFile::copy(src.filePath(name), out.filePath(name))) return fail(QStringLiteral("cannot copy ") + name);
  }
  QFile medias(src.filePath("medias.xml"));
  QDomDocument doc;
  if (!medias.open(QIODevice::ReadOnly) || !doc.setContent(&medias)) return fail("medias.xml is not readable XML");
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const int id = e.firstChildElement("id").text().toInt();
    const QString ext = e.firstChildElement("extension").text();
    const QString fileId = e.firstChildElement("fileID").text();
    const QString path = out.filePath("media/" + fileId + "." + ext);
    // Only the exact extension "mp4" goes to ffmpeg; for others PNG data is written, whatever the
    // extension says. The first failure ends the run and leaves the media made so far in place.
    const bool ok = ext == QLatin1String("mp4") ? makeVideo(ffmpeg, path, id) : drawPicture(path, fileId, id);
    if (!ok) return fail("cannot make " + path);
  }
  return 0;
}
