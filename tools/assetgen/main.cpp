// assetgen: draws the app's built-in pictures into the installation folder.
//
//   assetgen <installation folder>
//   assetgen --video-frames intro|reward     (raw BGRA frames on stdout, for ffmpeg)
//   assetgen --list                         (every picture path it draws)
//
// Every picture shares one look: dark ground, white drawing, the brand colours as accents and the
// DejaVu fonts that the app itself uses. Each file is written to a temporary name and renamed into
// place; any failure ends the tool with a non-zero status.

#include <QColor>
#include <QDir>
#include <QFile>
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
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "DashboardPicture.h"
#include "Look.h"
#include "Png.h"

namespace look {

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
QFont brandFont(qreal pixelSize, bool bold, qreal letterSpacing) {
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

// ---- The menu's pictures. Everything that sits over a page's ground is drawn on transparency.


// A soft white outline pen, the line of every drawing.
QPen inkPen(qreal width, const QColor& colour) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A chevron arrow in a translucent disc, pointing along (dx, dy).
QImage arrowPicture(int w, int h, int dx, int dy) {
  Canvas c(w, h);
  QPainter& p = c.p;
  const QPointF mid(w / 2.0, h / 2.0);
  const qreal r = qMin(w, h) / 2.0 - 3;
  p.setPen(QPen(QColor(255, 255, 255, 200), 3));
  p.setBrush(QColor(0, 0, 0, 110));
  p.drawEllipse(mid, r, r);
  const qreal s = r * 0.45;
  QPainterPath chevron;
  // Built pointing right, then turned.
  chevron.moveTo(-s * 0.5, -s);
  chevron.lineTo(s * 0.6, 0);
  chevron.lineTo(-s * 0.5, s);
  QTransform t;
  t.translate(mid.x(), mid.y());
  t.rotate(dx > 0 ? 0 : dx < 0 ? 180 : dy > 0 ? 90 : -90);
  p.strokePath(t.map(chevron), inkPen(r * 0.22));
  return c.image;
}

// The mascot with two small arms; armUp lifts the right one as a wave.
void drawMascotWithArms(QPainter& p, const QPointF& c, qreal r, bool armUp) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue.darker(110));
  p.drawEllipse(QPointF(c.x() - r * 1.02, c.y() + r * 0.35), r * 0.22, r * 0.32);
  if (armUp)
    p.drawEllipse(QPointF(c.x() + r * 1.05, c.y() - r * 0.35), r * 0.22, r * 0.34);
  else
    p.drawEllipse(QPointF(c.x() + r * 1.02, c.y() + r * 0.35), r * 0.22, r * 0.32);
  p.restore();
  drawMascot(p, c, r);
}

// The start page's mascot, waving.
QImage welcomeScreenPokko() {
  Canvas c(512, 512);
  QRadialGradient halo(QPointF(256, 256), 250);
  halo.setColorAt(0, QColor(kRed.red(), kRed.green(), kRed.blue(), 90));
  halo.setColorAt(1, QColor(kRed.red(), kRed.green(), kRed.blue(), 0));
  c.p.fillRect(QRectF(0, 0, 512, 512), halo);
  drawMascotWithArms(c.p, QPointF(256, 250), 150, true);
  return c.image;
}

// A skyline of blocks with lit windows, in the drive zone's blue.
QImage buildings() {
  Canvas c(640, 560);
  QPainter& p = c.p;
  const qreal ground = 520;
  const struct { qreal x, w, h; } blocks[] = {{0, 90, 300}, {80, 110, 420}, {180, 80, 260}, {250, 130, 470},
                                              {370, 90, 330}, {450, 110, 400}, {550, 90, 280}};
  for (const auto& b : blocks) {
    const QRectF r(b.x, ground - b.h, b.w, b.h);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kBlue.darker(190));
    g.setColorAt(1, kBlue.darker(290));
    p.fillRect(r, g);
    p.setPen(QPen(kBlue.darker(140), 2));
    p.drawRect(r);
    for (qreal y = r.top() + 18; y < ground - 24; y += 34)
      for (qreal x = r.left() + 14; x < r.right() - 18; x += 26)
        p.fillRect(QRectF(x, y, 12, 16), (int(x + y) % 3 == 0) ? kYellow : QColor(255, 255, 255, 40));
  }
  p.fillRect(QRectF(0, ground, 640, 6), kBlue);
  return c.image;
}

// A small round car seen from the side; body colour and an optional dent.
void drawCar(QPainter& p, const QRectF& box, const QColor& body, bool dented) {
  p.save();
  p.translate(box.topLeft());
  p.scale(box.width() / 600.0, box.height() / 300.0);
  QPainterPath shell;
  shell.moveTo(30, 210);
  shell.cubicTo(30, 150, 90, 140, 150, 135);
  shell.cubicTo(190, 60, 400, 50, 450, 130);
  shell.cubicTo(540, 140, 580, 160, 575, 215);
  shell.lineTo(30, 215);
  shell.closeSubpath();
  p.fillPath(shell, body);
  p.strokePath(shell, inkPen(6));
  QPainterPath glass;
  glass.moveTo(175, 135);
  glass.cubicTo(210, 80, 380, 75, 420, 135);
  glass.closeSubpath();
  p.fillPath(glass, QColor(200, 230, 255, 200));
  p.strokePath(glass, inkPen(4));
  if (dented) {
    QPainterPath crack;
    crack.moveTo(520, 150);
    crack.lineTo(490, 180);
    crack.lineTo(515, 190);
    crack.lineTo(480, 212);
    p.strokePath(crack, inkPen(6, kInk));
  }
  for (qreal x : {150.0, 460.0}) {
    p.setPen(inkPen(6));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(x, 215), 52, 52);
    p.setBrush(kLightGrey);
    p.drawEllipse(QPointF(x, 215), 20, 20);
  }
  p.restore();
}

// The drive zone's mascot, riding in a small car.
QImage driveZonePokko() {
  Canvas c(640, 520);
  drawMascot(c.p, QPointF(330, 170), 120);
  drawCar(c.p, QRectF(20, 200, 600, 300), kRed);
  return c.image;
}

// A round gauge with ticks and a needle.
void drawGauge(QPainter& p, const QPointF& c, qreal r, qreal needleDeg, const QString& caption) {
  p.save();
  QRadialGradient face(c, r);
  face.setColorAt(0, QColor(0x30, 0x30, 0x30));
  face.setColorAt(1, QColor(0x10, 0x10, 0x10));
  p.setPen(QPen(kBlue, r * 0.06));
  p.setBrush(face);
  p.drawEllipse(c, r, r);
  for (int i = 0; i <= 10; ++i) {
    const qreal a = qDegreesToRadians(225.0 - i * 27.0);
    const QPointF dir(std::cos(a), -std::sin(a));
    p.setPen(inkPen(i % 5 == 0 ? r * 0.05 : r * 0.025));
    p.drawLine(c + dir * r * 0.78, c + dir * r * 0.9);
  }
  const qreal a = qDegreesToRadians(needleDeg);
  p.setPen(inkPen(r * 0.05, kRed));
  p.drawLine(c, c + QPointF(std::cos(a), -std::sin(a)) * r * 0.75);
  p.setPen(Qt::NoPen);
  p.setBrush(kLightGrey);
  p.drawEllipse(c, r * 0.08, r * 0.08);
  fillTextIn(p, QRectF(c.x() - r * 0.5, c.y() + r * 0.35, r, r * 0.25), caption, brandFont(40, true), kWhite);
  p.restore();
}

// The dashboard instrument: gauges in a rounded panel, stacked (portrait) or in a row (landscape).
// The dials stand where DashboardPicture.h says; in landscape they and the panel take the upper
// band of the picture and the rest stays clear.
QImage dashboard(bool landscape) {
  namespace dp = dashboard_picture;
  const int w = landscape ? dp::kLandscapeWidth : dp::kPortraitWidth;
  const int h = landscape ? dp::kLandscapeHeight : dp::kPortraitHeight;
  Canvas c(w, h);
  QPainter& p = c.p;
  const double* edge = dp::kLandscapePanel;
  QPainterPath panel;
  panel.addRoundedRect(
      landscape ? QRectF(QPointF(edge[0], edge[1]), QPointF(edge[2], edge[3])) : QRectF(10, 10, w - 20, h - 20), 40,
      40);
  p.fillPath(panel, QColor(0, 0, 0, 150));
  p.strokePath(panel, inkPen(5, kBlue));
  auto draw = [&p](const auto& gauges) {
    for (const dp::Gauge& g : gauges)
      drawGauge(p, QPointF(g.x, g.y), g.radius, g.needleDegrees, QString::fromUtf8(g.caption));
  };
  if (landscape)
    draw(dp::kLandscapeGauges);
  else
    draw(dp::kPortraitGauges);
  return c.image;
}

// The fun zone's mascot wearing sunglasses.
QImage pokkoWithGlasses() {
  Canvas c(640, 560);
  QPainter& p = c.p;
  const QPointF m(320, 280);
  const qreal r = 200;
  drawMascotWithArms(p, m, r, true);
  p.setPen(inkPen(8, kInk));
  p.setBrush(kInk);
  for (qreal side : {-1.0, 1.0})
    p.drawRoundedRect(QRectF(m.x() + side * r * 0.33 - r * 0.27, m.y() - r * 0.32, r * 0.54, r * 0.36), 20, 20);
  p.drawLine(QPointF(m.x() - r * 0.08, m.y() - r * 0.2), QPointF(m.x() + r * 0.08, m.y() - r * 0.2));
  p.setPen(inkPen(6, kYellow));
  p.drawLine(QPointF(m.x() - r * 0.55, m.y() - r * 0.25), QPointF(m.x() - r * 0.42, m.y() - r * 0.12));
  return c.image;
}

// A small heart centred on c.
void drawHeart(QPainter& p, const QPointF& c, qreal s, const QColor& colour) {
  QPainterPath heart;
  heart.moveTo(c.x(), c.y() + s * 0.9);
  heart.cubicTo(c.x() - s * 1.4, c.y(), c.x() - s * 0.8, c.y() - s * 1.0, c.x(), c.y() - s * 0.35);
  heart.cubicTo(c.x() + s * 0.8, c.y() - s * 1.0, c.x() + s * 1.4, c.y(), c.x(), c.y() + s * 0.9);
  p.fillPath(heart, colour);
}

// The stroke game's mascot, waiting for a cuddle among hearts.
QImage pokkoToStroke() {
  Canvas c(640, 560);
  drawMascotWithArms(c.p, QPointF(320, 290), 200);
  drawHeart(c.p, QPointF(90, 110), 34, kRed);
  drawHeart(c.p, QPointF(550, 90), 26, kYellow);
  drawHeart(c.p, QPointF(580, 220), 18, kRed.lighter(130));
  return c.image;
}

// An open hand, palm towards the viewer.
QImage handWS() {
  Canvas c(208, 208);
  QPainter& p = c.p;
  QPainterPath hand;
  hand.addRoundedRect(QRectF(54, 92, 100, 96), 40, 40);
  for (int i = 0; i < 4; ++i) hand.addRoundedRect(QRectF(56 + i * 25, 24 + (i == 0 || i == 3 ? 22 : 0), 22, 100), 11, 11);
  hand.addRoundedRect(QRectF(14, 104, 70, 26), 13, 13);
  hand = hand.simplified();
  p.fillPath(hand, QColor(0xF2, 0xC8, 0xA0));
  p.strokePath(hand, inkPen(5));
  return c.image;
}

// A camera lens: rings of glass with a reflection.
QImage cameraLens() {
  Canvas c(480, 480);
  QPainter& p = c.p;
  const QPointF m(240, 240);
  p.setPen(inkPen(10));
  p.setBrush(kDarkGrey.darker(150));
  p.drawEllipse(m, 225, 225);
  p.setPen(QPen(kYellow, 8));
  p.setBrush(kInk);
  p.drawEllipse(m, 175, 175);
  QRadialGradient glass(m - QPointF(40, 40), 160);
  glass.setColorAt(0, kBlue.lighter(140));
  glass.setColorAt(0.6, kBlue.darker(220));
  glass.setColorAt(1, kInk);
  p.setPen(Qt::NoPen);
  p.setBrush(glass);
  p.drawEllipse(m, 130, 130);
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawEllipse(m - QPointF(55, 55), 30, 20);
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawEllipse(m + QPointF(50, 45), 14, 10);
  return c.image;
}

// The safety zone's ground: deep red rays from the lamp's place; opaque, it covers the page.
QImage safetyBackground(bool landscape) {
  const int w = landscape ? 1136 : 640, h = landscape ? 640 : 1136;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  prepare(p);
  QLinearGradient ground(0, 0, 0, h);
  ground.setColorAt(0, kRed.darker(260));
  ground.setColorAt(1, kGroundBottom);
  p.fillRect(QRectF(0, 0, w, h), ground);
  const QPointF centre = landscape ? QPointF(w * 0.72, h * 0.45) : QPointF(w * 0.5, h * 0.618);
  for (int i = 0; i < 16; ++i) {
    QPainterPath ray;
    const qreal a0 = qDegreesToRadians(i * 22.5), a1 = qDegreesToRadians(i * 22.5 + 9);
    ray.moveTo(centre);
    ray.lineTo(centre + QPointF(std::cos(a0), std::sin(a0)) * 1600);
    ray.lineTo(centre + QPointF(std::cos(a1), std::sin(a1)) * 1600);
    ray.closeSubpath();
    p.fillPath(ray, QColor(kRed.red(), kRed.green(), kRed.blue(), 70));
  }
  return image;
}

// A rotating warning lamp with its glow.
QImage safetyLamp(int w, int h) {
  Canvas c(w, h);
  QPainter& p = c.p;
  const QPointF m(w / 2.0, h * 0.55);
  QRadialGradient glow(m, h * 0.5);
  glow.setColorAt(0, QColor(255, 80, 60, 200));
  glow.setColorAt(1, QColor(255, 80, 60, 0));
  p.fillRect(QRectF(0, 0, w, h), glow);
  QPainterPath dome;
  dome.moveTo(m.x() - 110, m.y() + 90);
  dome.lineTo(m.x() - 110, m.y() - 20);
  dome.arcTo(QRectF(m.x() - 110, m.y() - 130, 220, 220), 180, -180);
  dome.lineTo(m.x() + 110, m.y() + 90);
  dome.closeSubpath();
  QLinearGradient red(m.x() - 110, 0, m.x() + 110, 0);
  red.setColorAt(0, kRed.darker(130));
  red.setColorAt(0.4, kRed.lighter(160));
  red.setColorAt(1, kRed.darker(150));
  p.fillPath(dome, red);
  p.strokePath(dome, inkPen(6));
  p.fillRect(QRectF(m.x() - 150, m.y() + 90, 300, 50), kDarkGrey);
  p.setPen(inkPen(6));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(m.x() - 150, m.y() + 90, 300, 50));
  for (qreal side : {-1.0, 1.0}) {
    p.setPen(inkPen(8, kYellow));
    p.drawLine(m + QPointF(side * 150, -40), m + QPointF(side * 210, -70));
    p.drawLine(m + QPointF(side * 150, 20), m + QPointF(side * 220, 20));
  }
  return c.image;
}

// The products page's mascot with a stack of parcels.
QImage pokkoProducts() {
  Canvas c(640, 560);
  QPainter& p = c.p;
  drawMascotWithArms(p, QPointF(230, 270), 170);
  const QRectF boxes[] = {{420, 360, 170, 150}, {440, 240, 130, 120}, {460, 150, 90, 90}};
  const QColor colours[] = {kYellow.darker(120), kLightGrey, kBlue};
  for (int i = 0; i < 3; ++i) {
    p.fillRect(boxes[i], colours[i]);
    p.setPen(inkPen(5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(boxes[i]);
    p.drawLine(QPointF(boxes[i].center().x(), boxes[i].top()), QPointF(boxes[i].center().x(), boxes[i].bottom()));
  }
  return c.image;
}

// The product video page's mascot beside a screen with a play sign.
QImage pokkoVideo() {
  Canvas c(640, 560);
  QPainter& p = c.p;
  QPainterPath screen;
  screen.addRoundedRect(QRectF(250, 60, 360, 240), 24, 24);
  p.fillPath(screen, QColor(0, 0, 0, 170));
  p.strokePath(screen, inkPen(6));
  QPainterPath play;
  play.moveTo(395, 130);
  play.lineTo(395, 230);
  play.lineTo(480, 180);
  play.closeSubpath();
  p.fillPath(play, kRed);
  drawMascotWithArms(p, QPointF(200, 360), 160, true);
  return c.image;
}

// The settings page's mascot holding a spanner.
QImage pokkoWithTool() {
  Canvas c(576, 520);
  QPainter& p = c.p;
  drawMascotWithArms(p, QPointF(288, 290), 180, true);
  p.save();
  p.translate(500, 110);
  p.rotate(35);
  QPainterPath spanner;
  spanner.addRoundedRect(QRectF(-14, -10, 28, 170), 12, 12);
  spanner.addEllipse(QPointF(0, -20), 42, 42);
  QPainterPath jaw;
  jaw.addRect(QRectF(-14, -70, 28, 50));
  spanner = spanner.subtracted(jaw);
  p.fillPath(spanner, kLightGrey);
  p.strokePath(spanner, inkPen(5, kDarkGrey));
  p.restore();
  return c.image;
}

// The round info button: a white "i" in a ring (up) or a dark "i" on a white disc (down).
QImage infoButton(bool active) {
  const int side = 72;
  Canvas c(side, side);
  QPainter& p = c.p;
  const QRectF disc(3, 3, side - 6, side - 6);
  p.setPen(active ? Qt::NoPen : QPen(kWhite, 4));
  p.setBrush(active ? kWhite : QColor(0, 0, 0, 90));
  p.drawEllipse(disc);
  fillTextIn(p, QRectF(side * 0.3, side * 0.2, side * 0.4, side * 0.6), QStringLiteral("i"), brandFont(60, true),
             active ? kInk : kWhite);
  return c.image;
}

// The services page's mascot, looking up at the buttons.
QImage pokkoLookingUp() {
  Canvas c(268, 300);
  drawMascotWithArms(c.p, QPointF(134, 170), 100, true);
  return c.image;
}

// A round service icon: a coloured disc with a white symbol.
QImage serviceIcon(const QColor& colour, const std::function<void(QPainter&, const QPointF&, qreal)>& symbol,
                   int side = 108) {
  Canvas c(side, side);
  QPainter& p = c.p;
  const QPointF m(side / 2.0, side / 2.0);
  const qreal r = side / 2.0 - 4;
  p.setPen(inkPen(5));
  p.setBrush(colour);
  p.drawEllipse(m, r, r);
  symbol(p, m, r);
  return c.image;
}

// A police shield.
void policeSymbol(QPainter& p, const QPointF& m, qreal r) {
  QPainterPath shield;
  shield.moveTo(m.x(), m.y() - r * 0.6);
  shield.lineTo(m.x() + r * 0.5, m.y() - r * 0.4);
  shield.cubicTo(m.x() + r * 0.5, m.y() + r * 0.2, m.x() + r * 0.2, m.y() + r * 0.5, m.x(), m.y() + r * 0.65);
  shield.cubicTo(m.x() - r * 0.2, m.y() + r * 0.5, m.x() - r * 0.5, m.y() + r * 0.2, m.x() - r * 0.5, m.y() - r * 0.4);
  shield.closeSubpath();
  p.fillPath(shield, kWhite);
}

// A flame.
void fireSymbol(QPainter& p, const QPointF& m, qreal r) {
  QPainterPath flame;
  flame.moveTo(m.x(), m.y() - r * 0.65);
  flame.cubicTo(m.x() + r * 0.7, m.y() - r * 0.1, m.x() + r * 0.5, m.y() + r * 0.6, m.x(), m.y() + r * 0.6);
  flame.cubicTo(m.x() - r * 0.5, m.y() + r * 0.6, m.x() - r * 0.6, m.y() + r * 0.05, m.x() - r * 0.15, m.y() - r * 0.2);
  flame.cubicTo(m.x() - r * 0.1, m.y() + r * 0.05, m.x() + r * 0.05, m.y() - r * 0.2, m.x(), m.y() - r * 0.65);
  p.fillPath(flame, kWhite);
}

// A cross.
void crossSymbol(QPainter& p, const QPointF& m, qreal r) {
  p.fillRect(QRectF(m.x() - r * 0.18, m.y() - r * 0.55, r * 0.36, r * 1.1), kWhite);
  p.fillRect(QRectF(m.x() - r * 0.55, m.y() - r * 0.18, r * 1.1, r * 0.36), kWhite);
}

// A telephone receiver.
void phoneSymbol(QPainter& p, const QPointF& m, qreal r) {
  QPainterPath receiver;
  receiver.moveTo(m.x() - r * 0.45, m.y() - r * 0.5);
  receiver.cubicTo(m.x() - r * 0.7, m.y() + r * 0.1, m.x() - r * 0.1, m.y() + r * 0.7, m.x() + r * 0.5, m.y() + r * 0.45);
  p.strokePath(receiver, inkPen(r * 0.28));
}

// A helper in overalls and a cap: the mechanic (blue) or the accident helper (red).
QImage helperFigure(const QColor& overall) {
  Canvas c(268, 400);
  QPainter& p = c.p;
  p.setPen(inkPen(5));
  p.setBrush(overall);
  p.drawRoundedRect(QRectF(64, 150, 140, 180), 40, 40);
  p.drawRoundedRect(QRectF(74, 300, 50, 96), 20, 20);
  p.drawRoundedRect(QRectF(144, 300, 50, 96), 20, 20);
  p.drawRoundedRect(QRectF(24, 170, 46, 120), 22, 22);
  p.drawRoundedRect(QRectF(198, 170, 46, 120), 22, 22);
  p.setBrush(QColor(0xF2, 0xC8, 0xA0));
  p.drawEllipse(QPointF(134, 95), 62, 62);
  p.setBrush(overall.darker(130));
  QPainterPath cap;
  cap.moveTo(70, 88);
  cap.arcTo(QRectF(70, 30, 128, 110), 180, -180);
  cap.lineTo(230, 88);
  cap.closeSubpath();
  p.drawPath(cap);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(112, 108), 7, 8);
  p.drawEllipse(QPointF(156, 108), 7, 8);
  p.setPen(inkPen(4, kInk));
  p.drawArc(QRectF(112, 112, 44, 26), -20 * 16, -140 * 16);
  return c.image;
}

// A car picture on transparency: the broken-down car with its bonnet steaming, or the damaged one.
QImage carPicture(bool accident) {
  Canvas c(608, 400);
  drawCar(c.p, QRectF(4, 90, 600, 300), accident ? kLightGrey.darker(110) : kBlue, accident);
  QPainter& p = c.p;
  if (!accident) {
    for (int i = 0; i < 3; ++i) {
      QPainterPath steam;
      steam.moveTo(500 + i * 22, 210);
      steam.cubicTo(480 + i * 22, 170, 520 + i * 22, 140, 500 + i * 22, 100);
      p.strokePath(steam, inkPen(8, QColor(255, 255, 255, 160)));
    }
  } else {
    const QPointF star(560, 130);
    for (int i = 0; i < 8; ++i) {
      const qreal a = qDegreesToRadians(i * 45.0);
      p.setPen(inkPen(8, kYellow));
      p.drawLine(star + QPointF(std::cos(a), std::sin(a)) * 18, star + QPointF(std::cos(a), std::sin(a)) * 48);
    }
  }
  return c.image;
}

// ---- The video player's pictures.

// The skip control: a double chevron with a bar in a ring (up), or dark on a white disc (down).
QImage skipButton(bool active) {
  const int side = 160;
  Canvas c(side, side);
  QPainter& p = c.p;
  const QRectF disc(5, 5, side - 10, side - 10);
  p.setPen(active ? Qt::NoPen : QPen(kWhite, 7));
  p.setBrush(active ? kWhite : QColor(0, 0, 0, 110));
  p.drawEllipse(disc);
  const QColor ink = active ? kInk : kWhite;
  for (qreal x : {52.0, 82.0}) {
    QPainterPath chevron;
    chevron.moveTo(x, 54);
    chevron.lineTo(x + 26, 80);
    chevron.lineTo(x, 106);
    p.strokePath(chevron, QPen(ink, 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  p.strokePath([] {
    QPainterPath bar;
    bar.moveTo(118, 54);
    bar.lineTo(118, 106);
    return bar;
  }(), QPen(ink, 11, Qt::SolidLine, Qt::RoundCap));
  return c.image;
}

// ---- The eight weather pictograms of the drive-mode video overlay: white line drawings with
// brand-coloured accents, on transparency.

const int kPictogramSide = 128;

// A cloud filling about the top part of the pictogram, shifted by (dx, dy).
QPainterPath cloudPath(qreal dx, qreal dy, qreal scale) {
  QPainterPath cloud, part;
  part.addRoundedRect(QRectF(22, 60, 92, 26), 13, 13);
  cloud = cloud.united(part);
  for (const auto& [c, r] : {std::pair{QPointF(44, 62), 22.0}, {QPointF(68, 50), 28.0}, {QPointF(92, 64), 20.0}}) {
    part = QPainterPath();
    part.addEllipse(c, r, r);
    cloud = cloud.united(part);
  }
  QTransform t;
  t.translate(dx, dy);
  t.translate(64, 64);
  t.scale(scale, scale);
  t.translate(-64, -64);
  return t.map(cloud);
}

void drawCloud(QPainter& p, const QPainterPath& cloud, const QColor& fill) {
  p.fillPath(cloud, fill);
  p.strokePath(cloud, inkPen(5));
}

void drawSun(QPainter& p, const QPointF& c, qreal r) {
  p.setPen(inkPen(5, kYellow));
  for (int i = 0; i < 8; ++i) {
    const qreal a = qDegreesToRadians(i * 45.0);
    const QPointF d(std::cos(a), std::sin(a));
    p.drawLine(c + d * (r + 8), c + d * (r + 20));
  }
  p.setBrush(kYellow);
  p.setPen(inkPen(4));
  p.drawEllipse(c, r, r);
}

void drawDrops(QPainter& p, int count, qreal top, qreal length) {
  p.setPen(inkPen(6, kBlue.lighter(130)));
  for (int i = 0; i < count; ++i) {
    const qreal x = 40 + i * (56.0 / qMax(1, count - 1));
    p.drawLine(QPointF(x, top), QPointF(x - 8, top + length));
  }
}

QImage pictogram(const std::function<void(QPainter&)>& draw) {
  Canvas c(kPictogramSide, kPictogramSide);
  draw(c.p);
  return c.image;
}

// One weather condition drawn into the 128 px pictogram square: the overlay's pictograms and the
// dashboard's weather pictures both draw with it. Names are those of the app's weather table; an
// unknown one draws nothing.
void drawWeatherGlyph(QPainter& p, const QString& name) {
  const QColor cloud = kLightGrey.darker(115), dark = kDarkGrey.lighter(130);
  if (name == QLatin1String("Thunderstorm")) {
    drawCloud(p, cloudPath(0, -14), kDarkGrey);
    QPainterPath bolt;
    bolt.moveTo(70, 72);
    bolt.lineTo(52, 100);
    bolt.lineTo(66, 100);
    bolt.lineTo(56, 124);
    bolt.lineTo(84, 92);
    bolt.lineTo(70, 92);
    bolt.lineTo(80, 72);
    bolt.closeSubpath();
    p.fillPath(bolt, kYellow);
    p.strokePath(bolt, inkPen(3));
  } else if (name == QLatin1String("Skyclear")) {
    drawSun(p, QPointF(64, 64), 26);
  } else if (name == QLatin1String("Fewclouds")) {
    drawSun(p, QPointF(48, 44), 20);
    drawCloud(p, cloudPath(10, 14, 0.8), cloud);
  } else if (name == QLatin1String("ScatteredClouds")) {
    drawCloud(p, cloudPath(14, -18, 0.7), kLightGrey.darker(160));
    drawCloud(p, cloudPath(-6, 12, 0.9), cloud);
  } else if (name == QLatin1String("BrokenClouds")) {
    drawCloud(p, cloudPath(16, -22, 0.75), kDarkGrey.lighter(110));
    drawCloud(p, cloudPath(-14, -2, 0.8), kLightGrey.darker(150));
    drawCloud(p, cloudPath(8, 20, 0.85), cloud);
  } else if (name == QLatin1String("Drizzle")) {
    drawCloud(p, cloudPath(0, -14), dark);
    p.setPen(inkPen(6, kBlue.lighter(130)));
    for (qreal x : {46.0, 68.0, 90.0}) p.drawPoint(QPointF(x, 96 + (x == 68.0 ? 10 : 0)));
  } else if (name == QLatin1String("Rain")) {
    drawCloud(p, cloudPath(0, -14), dark);
    drawDrops(p, 3, 84, 22);
  } else if (name == QLatin1String("Showerrain")) {
    drawCloud(p, cloudPath(0, -14), kDarkGrey);
    drawDrops(p, 5, 82, 34);
  } else if (name == QLatin1String("Snow")) {
    drawCloud(p, cloudPath(0, -16), kLightGrey.darker(140));
    for (qreal x : {42.0, 64.0, 86.0}) {
      const QPointF c(x, 104);
      p.setPen(inkPen(4));
      for (int i = 0; i < 3; ++i) {
        const qreal a = qDegreesToRadians(i * 60.0);
        const QPointF d(std::cos(a) * 9, std::sin(a) * 9);
        p.drawLine(c - d, c + d);
      }
    }
  } else if (name == QLatin1String("Mist")) {
    const qreal ys[] = {36, 56, 76, 96};
    for (int i = 0; i < 4; ++i) {
      p.setPen(inkPen(8, i % 2 ? kLightGrey : kWhite));
      p.drawLine(QPointF(18 + (i % 2) * 14, ys[i]), QPointF(110 - ((i + 1) % 2) * 14, ys[i]));
    }
  }
}

QImage weatherPictogram(const QString& name) {
  return pictogram([&name](QPainter& p) { drawWeatherGlyph(p, name); });
}

// ---- The two installed videos, drawn frame by frame and encoded by ffmpeg at build time.

const int kVideoFps = 25;

qreal clamp01(qreal v) { return qBound(0.0, v, 1.0); }
// Ease-out over [from, to] of t.
qreal easeOut(qreal t, qreal from, qreal to) {
  const qreal u = clamp01((t - from) / (to - from));
  return 1 - (1 - u) * (1 - u);
}

// One frame of the intro: the colour band sweeps in, the wordmark rises, the mascot rides its car
// across a skyline under the system's name, and the logo closes. 960x540, t in seconds (0..8).
QImage introFrame(qreal t) {
  QImage image(960, 540, QImage::Format_RGB32);
  QPainter p(&image);
  prepare(p);
  QLinearGradient ground(0, 0, 0, 540);
  ground.setColorAt(0, kGroundTop);
  ground.setColorAt(1, kGroundBottom);
  p.fillRect(image.rect(), ground);

  // The band runs in from the left in the first second and stays along the bottom.
  drawColourBand(p, QRectF(-960 + 960 * easeOut(t, 0, 1.0), 520, 960, 20));

  // The wordmark rises and fades in, then moves up out of the way of the ride.
  const qreal rise = easeOut(t, 0.3, 1.6), lift = easeOut(t, 2.2, 3.0), back = easeOut(t, 6.2, 7.0);
  const qreal markY = 260 - 40 * rise - 170 * lift + 170 * back;
  p.setOpacity(rise);
  drawWordmark(p, QRectF(300, markY - 70, 360, 140), kWhite);
  p.setOpacity(1);

  // The ride: a skyline scrolls, the mascot's car crosses from left to right with a bounce.
  const qreal ride = clamp01((t - 2.2) / 4.4);
  if (ride > 0 && ride < 1) {
    const qreal fade = qMin(clamp01(ride * 8), clamp01((1 - ride) * 8));
    p.setOpacity(fade);
    for (int i = 0; i < 12; ++i) {
      const qreal x = std::fmod(i * 110 - ride * 600 + 1320, 1320) - 180;
      const qreal h = 90 + (i * 53) % 120;
      p.fillRect(QRectF(x, 470 - h, 90, h), kBlue.darker(250));
      for (qreal y = 470 - h + 14; y < 458; y += 26)
        p.fillRect(QRectF(x + 14, y, 14, 12), (i + int(y)) % 3 ? QColor(255, 255, 255, 40) : kYellow);
    }
    p.fillRect(QRectF(0, 470, 960, 6), kBlue);
    const qreal carX = -300 + ride * 1260;
    const qreal bounce = std::abs(std::sin(t * 9)) * 6;
    drawMascot(p, QPointF(carX + 165, 330 - bounce), 62);
    drawCar(p, QRectF(carX, 340 - bounce, 320, 160), kRed);
    p.setOpacity(fade * easeOut(t, 2.8, 3.6));
    fillTextIn(p, QRectF(180, 150, 600, 50), QStringLiteral("KORVEL WENDRIX SYSTEM"), brandFont(48, true, 4), kWhite);
    p.setOpacity(1);
  }

  // The close: the app's name under the wordmark.
  p.setOpacity(easeOut(t, 6.6, 7.4));
  fillTextIn(p, QRectF(230, 350, 500, 44), QStringLiteral("KORVEL WENDRIX APP"), brandFont(40, true, 3), kYellow);
  p.setOpacity(1);
  return image;
}

// One frame of the stroke game's reward: the mascot bounces happily among rising hearts.
// 640x480, t in seconds (0..4).
QImage rewardFrame(qreal t) {
  QImage image(640, 480, QImage::Format_RGB32);
  QPainter p(&image);
  prepare(p);
  QRadialGradient ground(QPointF(320, 240), 420);
  ground.setColorAt(0, kYellow.darker(160));
  ground.setColorAt(1, kGroundBottom);
  p.fillRect(image.rect(), ground);
  for (int i = 0; i < 9; ++i) {
    const qreal phase = std::fmod(t * 0.6 + i / 9.0, 1.0);
    const QPointF c(60 + i * 65 + std::sin(t * 3 + i) * 14, 470 - phase * 480);
    p.setOpacity(1 - phase);
    drawHeart(p, c, 18 + (i % 3) * 6, i % 2 ? kRed : kYellow);
  }
  p.setOpacity(1);
  const qreal hop = std::abs(std::sin(t * M_PI * 1.5)) * 60;
  const qreal squash = 1 + 0.08 * std::cos(t * M_PI * 3);
  p.save();
  p.translate(320, 300 - hop);
  p.scale(1 / squash, squash);
  drawMascotWithArms(p, QPointF(0, 0), 120, std::fmod(t, 1.0) < 0.5);
  p.restore();
  return image;
}

// One installed video: its size, length and frame painter.
struct Video {
  const char* name;
  QSize size;
  qreal seconds;
  std::function<QImage(qreal)> frame;
};

std::vector<Video> videos() {
  return {{"intro", QSize(960, 540), 8, introFrame}, {"reward", QSize(640, 480), 4, rewardFrame}};
}

// The scroll-bar thumb of every scrolling text and list: a slim rounded bar.
QImage scrollThumb() {
  Canvas c(12, 120);
  c.p.setPen(Qt::NoPen);
  c.p.setBrush(QColor(255, 255, 255, 190));
  c.p.drawRoundedRect(QRectF(2, 2, 8, 116), 4, 4);
  return c.image;
}

// The disclaimer's check box: an empty square (passive) or one with a tick (active).
QImage checkBox(bool ticked) {
  const int side = 64;
  Canvas c(side, side);
  QPainter& p = c.p;
  p.setPen(QPen(kWhite, 4));
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawRoundedRect(QRectF(4, 4, side - 8, side - 8), 8, 8);
  if (ticked) {
    QPainterPath tick;
    tick.moveTo(16, 33);
    tick.lineTo(28, 45);
    tick.lineTo(49, 19);
    p.strokePath(tick, inkPen(8, kRed));
  }
  return c.image;
}

// The disclaimer's mascot holding up a warning sign, upright or wide.
QImage pokkoDisclaimer(bool landscape) {
  const int w = landscape ? 360 : 260, h = landscape ? 260 : 340;
  Canvas c(w, h);
  QPainter& p = c.p;
  const QPointF sign(landscape ? w * 0.72 : w * 0.5, landscape ? h * 0.32 : h * 0.24);
  const qreal s = landscape ? 70 : 64;
  QPainterPath triangle;
  triangle.moveTo(sign.x(), sign.y() - s);
  triangle.lineTo(sign.x() + s * 1.1, sign.y() + s * 0.8);
  triangle.lineTo(sign.x() - s * 1.1, sign.y() + s * 0.8);
  triangle.closeSubpath();
  p.fillPath(triangle, kYellow);
  p.strokePath(triangle, inkPen(6, kRed));
  fillTextIn(p, QRectF(sign.x() - s * 0.3, sign.y() - s * 0.45, s * 0.6, s * 1.1), QStringLiteral("!"),
             brandFont(90, true), kInk);
  drawMascotWithArms(p, QPointF(landscape ? w * 0.3 : w * 0.5, landscape ? h * 0.58 : h * 0.7), landscape ? 80 : 70,
                     true);
  return c.image;
}

// The settings screen's mascot.
QImage configPokko() {
  Canvas c(300, 300);
  drawMascotWithArms(c.p, QPointF(150, 160), 100, true);
  return c.image;
}

// The settings screen's country box: a dark rounded field with a white rim.
QImage countryBox() {
  Canvas c(420, 80);
  c.p.setPen(QPen(kWhite, 3));
  c.p.setBrush(QColor(0, 0, 0, 120));
  c.p.drawRoundedRect(QRectF(2, 2, 416, 76), 14, 14);
  return c.image;
}

// The country box's arrow: a downward chevron in a disc, light (passive) or inverted (active).
QImage chooserArrow(bool active) {
  const int side = 80;
  Canvas c(side, side);
  QPainter& p = c.p;
  p.setPen(active ? Qt::NoPen : QPen(kWhite, 4));
  p.setBrush(active ? kWhite : QColor(0, 0, 0, 110));
  p.drawEllipse(QRectF(3, 3, side - 6, side - 6));
  QPainterPath chevron;
  chevron.moveTo(24, 32);
  chevron.lineTo(40, 50);
  chevron.lineTo(56, 32);
  p.strokePath(chevron, inkPen(8, active ? kInk : kWhite));
  return c.image;
}

// A language flag: the German tricolour or the British one, bright with a white rim when
// selected (active), dimmed when not.
QImage flag(bool german, bool active) {
  const int w = 120, h = 80;
  Canvas c(w, h);
  QPainter& p = c.p;
  const QRectF field(6, 6, w - 12, h - 12);
  p.save();
  QPainterPath clip;
  clip.addRoundedRect(field, 6, 6);
  p.setClipPath(clip);
  if (german) {
    const qreal band = field.height() / 3;
    p.fillRect(QRectF(field.left(), field.top(), field.width(), band), QColor(0, 0, 0));
    p.fillRect(QRectF(field.left(), field.top() + band, field.width(), band), QColor(0xDD, 0, 0));
    p.fillRect(QRectF(field.left(), field.top() + 2 * band, field.width(), band + 1), QColor(0xFF, 0xCE, 0));
  } else {
    p.fillRect(field, QColor(0x01, 0x21, 0x69));
    p.setPen(QPen(kWhite, 14));
    p.drawLine(field.topLeft(), field.bottomRight());
    p.drawLine(field.bottomLeft(), field.topRight());
    p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 5));
    p.drawLine(field.topLeft(), field.bottomRight());
    p.drawLine(field.bottomLeft(), field.topRight());
    const QPointF m = field.center();
    p.fillRect(QRectF(field.left(), m.y() - 10, field.width(), 20), kWhite);
    p.fillRect(QRectF(m.x() - 10, field.top(), 20, field.height()), kWhite);
    p.fillRect(QRectF(field.left(), m.y() - 6, field.width(), 12), QColor(0xC8, 0x10, 0x2E));
    p.fillRect(QRectF(m.x() - 6, field.top(), 12, field.height()), QColor(0xC8, 0x10, 0x2E));
  }
  if (!active) p.fillRect(field, QColor(0, 0, 0, 130));
  p.restore();
  p.setPen(QPen(active ? kWhite : QColor(255, 255, 255, 90), active ? 5 : 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(field, 6, 6);
  return c.image;
}

// Writes every frame of a video as raw 32-bit BGRA pictures to stdout, for ffmpeg to encode.
std::vector<Picture> corePictures();

std::vector<Picture> allPictures() {
  std::vector<Picture> all = corePictures();
  for (const auto& set : pictureSets())
    for (Picture& picture : set()) all.push_back(std::move(picture));
  // Two zones drawing one file would make the build's outputs ambiguous.
  std::vector<QString> paths;
  for (const Picture& picture : all) paths.push_back(QString::fromLatin1(picture.path));
  std::sort(paths.begin(), paths.end());
  const auto twice = std::adjacent_find(paths.begin(), paths.end());
  if (twice != paths.end()) {
    err() << "assetgen: " << *twice << " is drawn twice" << Qt::endl;
    std::exit(1);
  }
  return all;
}

std::vector<std::vector<Picture> (*)()>& pictureSets() {
  static std::vector<std::vector<Picture> (*)()> sets;
  return sets;
}

PictureSet::PictureSet(std::vector<Picture> (*pictures)()) { pictureSets().push_back(pictures); }

int writeVideoFrames(const QString& name) {
  for (const Video& v : videos()) {
    if (name != QLatin1String(v.name)) continue;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) return 1;
    const int frames = qRound(v.seconds * kVideoFps);
    for (int i = 0; i < frames; ++i) {
      const QImage frame = v.frame(qreal(i) / kVideoFps).convertToFormat(QImage::Format_RGB32);
      if (frame.size() != v.size) return 1;
      for (int y = 0; y < frame.height(); ++y)
        if (out.write(reinterpret_cast<const char*>(frame.constScanLine(y)), frame.width() * 4) != frame.width() * 4)
          return 1;
    }
    return out.flush() ? 0 : 1;
  }
  err() << "assetgen: no video called " << name << Qt::endl;
  return 2;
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
  const QByteArray png = encodePng(image);
  if (png.isEmpty() || file.write(png) != png.size()) {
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

// The menu's, the settings' and the safety zone's pictures. Other zones add theirs with a PictureSet
// in their own file.
std::vector<Picture> corePictures() {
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
      {"assets/navigation/arrowL.png", [] { return arrowPicture(76, 110, -1, 0); }},
      {"assets/navigation/arrowR.png", [] { return arrowPicture(76, 110, 1, 0); }},
      {"assets/navigation/arrowU.png", [] { return arrowPicture(76, 76, 0, -1); }},
      {"assets/navigation/arrowD.png", [] { return arrowPicture(76, 76, 0, 1); }},
      {"assets/navigation/welcomeScreenPokko.png", welcomeScreenPokko},
      {"assets/navigation/buildings.png", buildings},
      {"assets/navigation/driveZonePokko.png", driveZonePokko},
      {"assets/navigation/dashboardPortrait.png", [] { return dashboard(false); }},
      {"assets/navigation/dashboardLandscape.png", [] { return dashboard(true); }},
      {"assets/navigation/pokkoWithGlasses.png", pokkoWithGlasses},
      {"assets/navigation/pokkoToStroke.png", pokkoToStroke},
      {"assets/navigation/handWS.png", handWS},
      {"assets/navigation/camera_lens.png", cameraLens},
      {"assets/navigation/saeftyWSbackgroundPortrait.png", [] { return safetyBackground(false); }},
      {"assets/navigation/saeftyWSbackgroundLandscape.png", [] { return safetyBackground(true); }},
      {"assets/navigation/safetyLampPortrait.png", [] { return safetyLamp(640, 520); }},
      {"assets/navigation/safetyLampLandscape.png", [] { return safetyLamp(640, 480); }},
      {"assets/navigation/pokkoProducts.png", pokkoProducts},
      {"assets/navigation/pokkoVideo.png", pokkoVideo},
      {"assets/navigation/pokkoWithTool.png", pokkoWithTool},
      {"assets/navigation/infoPassif.png", [] { return infoButton(false); }},
      {"assets/navigation/infoActif.png", [] { return infoButton(true); }},
      {"assets/navigation/pokkoLookingUp.png", pokkoLookingUp},
      {"assets/navigation/policeIcon.png", [] { return serviceIcon(kBlue.darker(130), policeSymbol); }},
      {"assets/navigation/fireIcon.png", [] { return serviceIcon(kRed, fireSymbol); }},
      {"assets/navigation/emergencyIcon.png", [] { return serviceIcon(kRed.darker(120), crossSymbol); }},
      {"assets/navigation/care.png", [] { return serviceIcon(kBlue, phoneSymbol, 160); }},
      {"assets/navigation/accidentIcon.png", [] { return serviceIcon(kRed, phoneSymbol, 204); }},
      {"assets/navigation/assistanceCar.png", [] { return carPicture(false); }},
      {"assets/navigation/assistanceMan.png", [] { return helperFigure(kBlue); }},
      {"assets/navigation/accidentCar.png", [] { return carPicture(true); }},
      {"assets/navigation/accidentMan.png", [] { return helperFigure(kRed); }},
      {"assets/navigation/cursore.png", scrollThumb},
      {"assets/navigation/ckeckBox_passive.png", [] { return checkBox(false); }},
      {"assets/navigation/ckeckBox_active.png", [] { return checkBox(true); }},
      {"assets/navigation/pokkoDisclaimerPortrait.png", [] { return pokkoDisclaimer(false); }},
      {"assets/navigation/pokkoDisclaimerLandscape.png", [] { return pokkoDisclaimer(true); }},
      {"assets/config/pokko.png", configPokko},
      {"assets/config/country.png", countryBox},
      {"assets/config/arrowPassif.png", [] { return chooserArrow(false); }},
      {"assets/config/arrowActif.png", [] { return chooserArrow(true); }},
      {"assets/config/dePassif.png", [] { return flag(true, false); }},
      {"assets/config/deActif.png", [] { return flag(true, true); }},
      {"assets/config/enPassif.png", [] { return flag(false, false); }},
      {"assets/config/enActif.png", [] { return flag(false, true); }},
      {"assets/embedded/skipOffCls.png", [] { return skipButton(false); }},
      {"assets/embedded/skipOnCls.png", [] { return skipButton(true); }},
      {"assets/embedded/thunderstormCls.png", [] { return weatherPictogram(QStringLiteral("Thunderstorm")); }},
      {"assets/embedded/rainCls.png", [] { return weatherPictogram(QStringLiteral("Rain")); }},
      {"assets/embedded/showerRainCls.png", [] { return weatherPictogram(QStringLiteral("Showerrain")); }},
      {"assets/embedded/snowCls.png", [] { return weatherPictogram(QStringLiteral("Snow")); }},
      {"assets/embedded/mistCls.png", [] { return weatherPictogram(QStringLiteral("Mist")); }},
      {"assets/embedded/skyIsClearCls.png", [] { return weatherPictogram(QStringLiteral("Skyclear")); }},
      {"assets/embedded/fewCloudsCls.png", [] { return weatherPictogram(QStringLiteral("Fewclouds")); }},
      {"assets/embedded/scatteredCloudsCls.png", [] { return weatherPictogram(QStringLiteral("ScatteredClouds")); }},
  };
}

}  // namespace look

using namespace look;

int main(int argc, char** argv) {
  // The tool never shows a window; let it run without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const QStringList args = app.arguments();
  if (args.size() == 3 && args.at(1) == QLatin1String("--video-frames")) {
    if (!loadFonts()) return 1;
    return writeVideoFrames(args.at(2));
  }
  if (args.size() != 2) {
    err() << "usage: assetgen <installation folder>" << Qt::endl;
    err() << "       assetgen --video-frames intro|reward > frames.bgra" << Qt::endl;
    return 2;
  }
  if (!loadFonts()) return 1;

  const QDir root(args.at(1));
  if (args.at(1) == QLatin1String("--list")) {
    QTextStream out(stdout);
    for (const Picture& picture : allPictures()) out << picture.path << '\n';
    return 0;
  }
  bool ok = true;
  for (const Picture& picture : allPictures())
    ok = writePng(picture.draw(), root.filePath(QString::fromLatin1(picture.path))) && ok;
  return ok ? 0 : 1;
}
