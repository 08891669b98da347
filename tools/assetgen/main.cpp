// assetgen: draws the app's built-in pictures into the installation folder.
//
//   assetgen <installation folder>
//
// Every picture shares one look: dark ground, white drawing, the brand colours as accents and the
// DejaVu fonts that the app itself uses. Each file is written to a temporary name and renamed into
// place; any failure ends the tool with a non-zero status.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QString>
#include <QTextStream>
#include <functional>
#include <vector>

namespace {

// Brand colours.
const QColor kRed(0xBB, 0x1B, 0x23);
const QColor kBlue(0x58, 0xA4, 0xDE);
const QColor kYellow(0xED, 0xC7, 0x1A);
const QColor kLightGrey(0xE0, 0xE0, 0xE0);
const QColor kDarkGrey(0x4D, 0x4D, 0x4D);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kInk(0x1A, 0x1A, 0x1A);

// The ground of full-screen pictures, top and bottom of its gradient.
const QColor kGroundTop(0x2A, 0x2A, 0x2A);
const QColor kGroundBottom(0x0B, 0x0B, 0x0B);

const char* const kFontDir = "/usr/share/fonts/truetype/dejavu/";

// The family name the DejaVu faces registered under.
QString gBrandFamily;

// Where failures are told.
QTextStream& err() {
  static QTextStream stream(stderr);
  return stream;
}

// Registers the DejaVu faces the pictures are lettered in; false when a file is missing.
bool loadFonts() {
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    const QString path = QString::fromLatin1(kFontDir) + QString::fromLatin1(file);
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
      err() << "assetgen: cannot load font " << path << Qt::endl;
      return false;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) gBrandFamily = families.first();
  }
  return !gBrandFamily.isEmpty();
}

// The brand face at a pixel size.
QFont brandFont(qreal pixelSize, bool bold, qreal letterSpacing = 0) {
  QFont font(gBrandFamily);
  font.setPixelSize(qMax(1, qRound(pixelSize)));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return font;
}

// A picture of the given size, transparent throughout.
QImage transparentCanvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Smooth edges for every shape and letter.
void prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Fills `box` with `text` as an outline, scaled down to fit and centred in it.
void fillTextIn(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                const QColor& colour) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF bounds = path.boundingRect();
  if (bounds.isEmpty()) return;
  const qreal scale = qMin(1.0, qMin(box.width() / bounds.width(), box.height() / bounds.height()));
  p.save();
  p.translate(box.center());
  p.scale(scale, scale);
  p.translate(-bounds.center());
  p.fillPath(path, colour);
  p.restore();
}

// The brand's wordmark: the letters KORVEL over a thin rule, all in `colour`, fitted into `box`.
void drawWordmark(QPainter& p, const QRectF& box, const QColor& colour) {
  const qreal ruleHeight = box.height() * 0.07;
  const qreal gap = box.height() * 0.10;
  const QRectF letters(box.left(), box.top(), box.width(), box.height() - ruleHeight - gap);
  QPainterPath path;
  path.addText(0, 0, brandFont(200, true, 24), QStringLiteral("KORVEL"));
  const QRectF bounds = path.boundingRect();
  const qreal scale = qMin(letters.width() / bounds.width(), letters.height() / bounds.height());
  const QSizeF drawn = bounds.size() * scale;
  const QPointF origin(letters.center().x() - drawn.width() / 2, letters.bottom() - drawn.height());

  p.save();
  p.translate(origin);
  p.scale(scale, scale);
  p.translate(-bounds.topLeft());
  p.fillPath(path, colour);
  p.restore();

  p.fillRect(QRectF(origin.x(), letters.bottom() + gap, drawn.width(), ruleHeight), colour);
}

// Five equal bars in the category colours, side by side across `box`.
void drawColourBand(QPainter& p, const QRectF& box) {
  const QColor colours[] = {kRed, kBlue, kYellow, kLightGrey, kDarkGrey};
  const qreal w = box.width() / 5;
  for (int i = 0; i < 5; ++i)
    p.fillRect(QRectF(box.left() + i * w, box.top(), w, box.height()), colours[i]);
}

// The mascot: a round blue fellow with ears, big eyes and a smile, centred on `c`, `r` its radius.
void drawMascot(QPainter& p, const QPointF& c, qreal r) {
  p.save();
  p.setPen(Qt::NoPen);

  // Soft shadow on the ground.
  QRadialGradient shadow(QPointF(c.x(), c.y() + r * 1.12), r);
  shadow.setColorAt(0, QColor(0, 0, 0, 140));
  shadow.setColorAt(1, QColor(0, 0, 0, 0));
  p.setBrush(shadow);
  p.drawEllipse(QPointF(c.x(), c.y() + r * 1.12), r * 0.9, r * 0.16);

  // Ears, then the head over them.
  p.setBrush(kBlue.darker(115));
  p.drawEllipse(QPointF(c.x() - r * 0.72, c.y() - r * 0.72), r * 0.30, r * 0.30);
  p.drawEllipse(QPointF(c.x() + r * 0.72, c.y() - r * 0.72), r * 0.30, r * 0.30);
  p.setBrush(kRed);
  p.drawEllipse(QPointF(c.x() - r * 0.72, c.y() - r * 0.72), r * 0.15, r * 0.15);
  p.drawEllipse(QPointF(c.x() + r * 0.72, c.y() - r * 0.72), r * 0.15, r * 0.15);

  QRadialGradient head(QPointF(c.x() - r * 0.3, c.y() - r * 0.35), r * 1.4);
  head.setColorAt(0, kBlue.lighter(125));
  head.setColorAt(1, kBlue.darker(120));
  p.setBrush(head);
  p.drawEllipse(c, r, r);

  // Face patch.
  p.setBrush(kLightGrey);
  p.drawEllipse(QPointF(c.x(), c.y() + r * 0.22), r * 0.66, r * 0.56);

  // Eyes with a highlight each.
  for (qreal side : {-1.0, 1.0}) {
    const QPointF eye(c.x() + side * r * 0.33, c.y() - r * 0.12);
    p.setBrush(kWhite);
    p.drawEllipse(eye, r * 0.21, r * 0.25);
    p.setBrush(kInk);
    p.drawEllipse(eye + QPointF(side * r * 0.03, r * 0.04), r * 0.11, r * 0.13);
    p.setBrush(kWhite);
    p.drawEllipse(eye + QPointF(side * r * 0.03 - r * 0.04, -r * 0.02), r * 0.035, r * 0.035);
  }

  // Nose and smile.
  p.setBrush(kYellow);
  p.drawEllipse(QPointF(c.x(), c.y() + r * 0.16), r * 0.10, r * 0.07);
  QPen smile(kInk, r * 0.06, Qt::SolidLine, Qt::RoundCap);
  p.setPen(smile);
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - r * 0.26, c.y() + r * 0.08, r * 0.52, r * 0.40), -20 * 16, -140 * 16);
  p.restore();
}

// A launch picture: ground, wordmark, mascot, app name and colour band. Laid out on a
// 640-wide design whose height follows the picture's proportions.
QImage launchPicture(int w, int h) {
  // Opaque: it covers the whole screen.
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  prepare(p);
  const qreal scale = w / 640.0;
  const qreal H = h / scale;
  p.scale(scale, scale);

  QLinearGradient ground(0, 0, 0, H);
  ground.setColorAt(0, kGroundTop);
  ground.setColorAt(1, kGroundBottom);
  p.fillRect(QRectF(0, 0, 640, H), ground);

  // A faint halo behind the mascot.
  const QPointF mascotCentre(320, H * 0.46);
  QRadialGradient halo(mascotCentre, 300);
  halo.setColorAt(0, QColor(kBlue.red(), kBlue.green(), kBlue.blue(), 70));
  halo.setColorAt(1, QColor(kBlue.red(), kBlue.green(), kBlue.blue(), 0));
  p.fillRect(QRectF(0, 0, 640, H), halo);

  drawWordmark(p, QRectF(170, H * 0.09, 300, 100), kWhite);
  drawMascot(p, mascotCentre, 150);
  fillTextIn(p, QRectF(40, H * 0.70, 560, 60), QStringLiteral("KORVEL WENDRIX APP"),
             brandFont(52, true, 2), kWhite);
  drawColourBand(p, QRectF(220, H * 0.70 + 84, 200, 8));
  drawColourBand(p, QRectF(0, H - 14, 640, 14));
  return image;
}

// A rounded-rectangle outline inset by half the pen so that the stroke stays inside the picture.
QPainterPath insetRoundedRect(const QSizeF& size, qreal pen, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(pen / 2, pen / 2), size - QSizeF(pen, pen)), radius, radius);
  return path;
}

// The text button's skin: up state outlined in white, down state filled white.
QImage buttonSkin(bool active) {
  const QSize size(278, 64);
  const qreal pen = 4;
  QImage image = transparentCanvas(size.width(), size.height());
  QPainter p(&image);
  prepare(p);
  const QPainterPath shape = insetRoundedRect(size, pen, 18);
  if (active) {
    p.fillPath(shape, kWhite);
  } else {
    p.fillPath(shape, QColor(0, 0, 0, 90));
    p.strokePath(shape, QPen(kWhite, pen));
  }
  return image;
}

const QSize kBarSize(400, 12);

// The empty track of the progress bar.
QImage loadingBarTrack() {
  QImage image = transparentCanvas(kBarSize.width(), kBarSize.height());
  QPainter p(&image);
  prepare(p);
  const QPainterPath shape = insetRoundedRect(kBarSize, 2, kBarSize.height() / 2.0 - 1);
  p.fillPath(shape, kDarkGrey);
  p.strokePath(shape, QPen(kDarkGrey.lighter(150), 2));
  return image;
}

// The filled progress bar, drawn at full length; the app scales it horizontally.
QImage loadingBar() {
  QImage image = transparentCanvas(kBarSize.width(), kBarSize.height());
  QPainter p(&image);
  prepare(p);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(QPointF(0, 0), kBarSize), kBarSize.height() / 2.0,
                       kBarSize.height() / 2.0);
  QLinearGradient fill(0, 0, 0, kBarSize.height());
  fill.setColorAt(0, kRed.lighter(140));
  fill.setColorAt(0.5, kRed);
  fill.setColorAt(1, kRed.darker(130));
  p.fillPath(shape, fill);
  return image;
}

// The brand logo for the top-left corner of the screens: the wordmark in white.
QImage logo() {
  QImage image = transparentCanvas(330, 120);
  QPainter p(&image);
  prepare(p);
  drawWordmark(p, QRectF(15, 12, 300, 96), kWhite);
  return image;
}

// The round back button: up state a white ring with a white arrow, down state a white disc with a
// dark arrow.
QImage backButton(bool active) {
  const int side = 96;
  const qreal pen = 5;
  QImage image = transparentCanvas(side, side);
  QPainter p(&image);
  prepare(p);
  const QRectF disc(pen / 2, pen / 2, side - pen, side - pen);
  if (active) {
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
  } else {
    p.setPen(QPen(kWhite, pen));
    p.setBrush(QColor(0, 0, 0, 90));
  }
  p.drawEllipse(disc);

  const QColor arrowColour = active ? kInk : kWhite;
  const qreal c = side / 2.0;
  QPainterPath arrow;
  arrow.moveTo(c + 20, c);
  arrow.lineTo(c - 18, c);
  arrow.moveTo(c - 2, c - 17);
  arrow.lineTo(c - 19, c);
  arrow.lineTo(c - 2, c + 17);
  p.strokePath(arrow, QPen(arrowColour, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  return image;
}

// Writes `image` as PNG to `path` through a temporary file that is renamed into place.
bool writePng(const QImage& image, const QString& path) {
  if (image.isNull()) {
    err() << "assetgen: nothing drawn for " << path << Qt::endl;
    return false;
  }
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    err() << "assetgen: cannot create the folder of " << path << Qt::endl;
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    err() << "assetgen: cannot open " << path << ": " << file.errorString() << Qt::endl;
    return false;
  }
  if (!image.save(&file, "PNG")) {
    err() << "assetgen: cannot encode " << path << Qt::endl;
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    err() << "assetgen: cannot write " << path << ": " << file.errorString() << Qt::endl;
    return false;
  }
  return true;
}

// One output file and the function that draws it.
struct Picture {
  const char* path;  // relative to the installation folder
  std::function<QImage()> draw;
};

// Every picture the tool makes. The build lists the same paths as its outputs.
std::vector<Picture> pictures() {
  return {
      {"assets/embedded/welcomeScreenCls_Default.png", [] { return launchPicture(320, 480); }},
      {"assets/embedded/welcomeScreenCls_Default_2x.png", [] { return launchPicture(640, 960); }},
      {"assets/embedded/welcomeScreenCls_Default_568h_2x.png",
       [] { return launchPicture(640, 1136); }},
      {"assets/embedded/buttonPassif.png", [] { return buttonSkin(false); }},
      {"assets/embedded/buttonActif.png", [] { return buttonSkin(true); }},
      {"assets/embedded/loadingBarTrack.png", loadingBarTrack},
      {"assets/embedded/loadingBar.png", loadingBar},
      {"assets/navigation/logo.png", logo},
      {"assets/navigation/back_passive.png", [] { return backButton(false); }},
      {"assets/navigation/back_active.png", [] { return backButton(true); }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  // The tool never shows a window; let it run without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const QStringList args = app.arguments();
  if (args.size() != 2) {
    err() << "usage: assetgen <installation folder>" << Qt::endl;
    return 2;
  }
  if (!loadFonts()) return 1;

  const QDir root(args.at(1));
  bool ok = true;
  for (const Picture& picture : pictures())
    ok = writePng(picture.draw(), root.filePath(QString::fromLatin1(picture.path))) && ok;
  return ok ? 0 : 1;
}
