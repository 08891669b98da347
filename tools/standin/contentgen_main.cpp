// Lays out the stand-in's sample content: copies the two lists and draws each listed media,
// pictures with QPainter (a pictogram of the kind of record that shows it) and short videos
// with ffmpeg.
//   standin_contentgen <source folder> <output folder> <ffmpeg>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

int fail(const QString& what) {
  std::fprintf(stderr, "standin_contentgen: %s\n", qPrintable(what));
  return 1;
}

// The hue moves 47 degrees per id and wraps at 360, so id 8 gives 376 % 360 = 16. As 47 and 360
// share no factor, a hue comes back only after 360 ids.
QColor colourOf(int id) { return QColor::fromHsv((id * 47) % 360, 180, 220); }

// The catalogue's pictures are told apart by the end of their file id: "_icon" a square icon,
// "_header" a wide banner, "_picture" a large picture; others a small tile.
QSize sizeFor(const QString& fileId) {
  if (fileId.endsWith(QLatin1String("_icon"))) return {192, 192};
  if (fileId.endsWith(QLatin1String("_header"))) return {720, 400};
  if (fileId.endsWith(QLatin1String("_picture"))) return {600, 480};
  return {256, 256};
}

enum class Kind { None, Product, Service, App };

// The kind of record that shows each media, from the recommendations of the sample rules.
std::map<int, Kind> kindsOf(const QDomDocument& rules) {
  const std::pair<const char*, Kind> payloads[] = {{"productRecommendation", Kind::Product},
                                                   {"serviceRecommendation", Kind::Service},
                                                   {"appRecommendation", Kind::App}};
  std::map<int, Kind> kinds;
  for (const auto& [tag, kind] : payloads) {
    const QDomNodeList records = rules.elementsByTagName(QString::fromLatin1(tag));
    for (int i = 0; i < records.size(); ++i)
      for (const char* field : {"media", "headerFile", "iconFile"}) {
        const QDomElement e = records.at(i).firstChildElement(QString::fromLatin1(field));
        if (!e.isNull()) kinds.emplace(e.text().toInt(), kind);
      }
  }
  return kinds;
}

// A parcel with a price tag: something to buy.
void drawProduct(QPainter& p, const QRectF& box, qreal line) {
  const QRectF body(box.x(), box.y() + box.height() * 0.25, box.width() * 0.8, box.height() * 0.75);
  p.setPen(QPen(Qt::white, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(255, 255, 255, 60));
  p.drawRoundedRect(body, line, line);
  p.drawLine(QPointF(body.left(), body.top() + body.height() * 0.3),
             QPointF(body.right(), body.top() + body.height() * 0.3));
  p.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), body.bottom()));
  QPolygonF tag;
  const qreal s = box.width() * 0.32;
  const QPointF at(box.right() - s, box.top());
  tag << at + QPointF(s * 0.35, 0) << at + QPointF(s, 0) << at + QPointF(s, s * 0.65)
      << at + QPointF(s * 0.35, s * 0.65) << at + QPointF(0, s * 0.325);
  p.setBrush(Qt::white);
  p.drawPolygon(tag);
}

// A spanner: work done for the driver.
void drawService(QPainter& p, const QRectF& box, const QColor& behind) {
  p.save();
  p.translate(box.center());
  p.rotate(-45);
  const qreal len = std::min(box.width(), box.height()) * 1.1, head = len * 0.2;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(-len / 2, -head * 0.35, len, head * 0.7), head * 0.35, head * 0.35);
  p.drawEllipse(QPointF(-len / 2, 0), head, head);
  p.drawEllipse(QPointF(len / 2, 0), head * 0.8, head * 0.8);
  // The jaws and the ring's hole show the background through.
  p.setBrush(behind);
  p.drawRect(QRectF(-len / 2 - head * 1.1, -head * 0.38, head * 1.1, head * 0.76));
  p.drawEllipse(QPointF(len / 2, 0), head * 0.4, head * 0.4);
  p.restore();
}

// A phone with a grid of apps, one of them lit.
void drawApp(QPainter& p, const QRectF& box, qreal line, int id) {
  const qreal h = box.height(), w = h * 0.55;
  const QRectF phone(box.center().x() - w / 2, box.top(), w, h);
  p.setPen(QPen(Qt::white, line));
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawRoundedRect(phone, w * 0.14, w * 0.14);
  const qreal cell = w * 0.22, gap = (w - 3 * cell) / 4;
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      const bool lit = row * 3 + col == id % 12;
      p.setBrush(lit ? QColor(Qt::white) : QColor(255, 255, 255, 90));
      p.drawRoundedRect(
          QRectF(phone.x() + gap + col * (cell + gap), phone.y() + h * 0.12 + row * (cell + gap), cell, cell),
          cell * 0.25, cell * 0.25);
    }
}

bool drawPicture(const QString& path, const QString& fileId, int id, Kind kind) {
  const QSize size = sizeFor(fileId);
  const int w = size.width(), h = size.height();
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, colourOf(id));
  g.setColorAt(1, colourOf(id).darker(220));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  const qreal r = std::min(w, h) / 8.0;
  p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), r, r);
  // Rings, a different number per media, behind the pictogram.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 70), std::max(2, h / 60)));
  for (int i = 0; i < id % 4 + 2; ++i)
    p.drawEllipse(QPointF(w * 0.75, h * 0.35), h * (0.12 + 0.08 * i), h * (0.12 + 0.08 * i));
  const qreal side = std::min(w, h) * 0.6;
  const QRectF box((w - side) / 2, (h - side) / 2, side, side);
  const qreal line = std::max(2.0, side / 28);
  switch (kind) {
    case Kind::Product:
      drawProduct(p, box, line);
      break;
    case Kind::Service:
      drawService(p, box, colourOf(id).darker(160));
      break;
    case Kind::App:
      drawApp(p, box, line, id);
      break;
    case Kind::None:
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      for (int i = 0; i < id % 5 + 1; ++i) p.drawEllipse(QPointF(w * (0.15 + 0.1 * i), h * 0.8), h / 24.0, h / 24.0);
      break;
  }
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
  QFile medias(src.filePath("medias.xml")), rulesFile(src.filePath("rules.xml"));
  QDomDocument doc, rules;
  if (!medias.open(QIODevice::ReadOnly) || !doc.setContent(&medias)) return fail("medias.xml is not readable XML");
  if (!rulesFile.open(QIODevice::ReadOnly) || !rules.setContent(&rulesFile))
    return fail("rules.xml is not readable XML");
  const std::map<int, Kind> kinds = kindsOf(rules);
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const int id = e.firstChildElement("id").text().toInt();
    const QString ext = e.firstChildElement("extension").text();
    const QString fileId = e.firstChildElement("fileID").text();
    const QString path = out.filePath("media/" + fileId + "." + ext);
    const auto kind = kinds.find(id);
    const bool ok = ext == QLatin1String("mp4")
                        ? makeVideo(ffmpeg, path, id)
                        : drawPicture(path, fileId, id, kind == kinds.end() ? Kind::None : kind->second);
    if (!ok) return fail("cannot make " + path);
  }
  return 0;
}
