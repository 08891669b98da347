// The drive zone's pictures: drive mode (road loop, the mascot on his skateboard in 51 lean
// frames, the stop picture, the calibrate and share buttons), the seven mood faces built into the
// app, and the dashboard instrument (background, two cars, refresh button, ten weather pictures).
// Frame sets come from one drawing routine each, called with the frame number.

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>
#include <deque>

#include "Look.h"

namespace look {
namespace {

constexpr int kRoadFrames = 12;
constexpr int kLeanFrames = 51;
// The mascot's lean at frames 0 and 50, in degrees.
constexpr qreal kMaxLean = 24;
const QSize kLeanSize(480, 754);

// ---- Drive mode.

// One frame of the road loop: a night road running to the horizon, its centre dashes and the
// roadside posts moved on by frame/kRoadFrames of their spacing, so that the last frame leads back
// into the first.
QImage roadFrame(int frame) {
  QImage image(640, 1136, QImage::Format_RGB32);
  QPainter p(&image);
  prepare(p);
  const qreal horizon = 430;
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0, kBlue.darker(420));
  sky.setColorAt(1, kBlue.darker(200));
  p.fillRect(QRectF(0, 0, 640, horizon), sky);
  QLinearGradient ground(0, horizon, 0, 1136);
  ground.setColorAt(0, kGroundTop);
  ground.setColorAt(1, kGroundBottom);
  p.fillRect(QRectF(0, horizon, 640, 1136 - horizon), ground);

  // Depth d in 0..1 (0 at the horizon) to the screen: y and the road's half width.
  const auto yAt = [horizon](qreal d) { return horizon + (1136 - horizon) * d * d; };
  const auto halfAt = [](qreal d) { return 30 + 420 * d * d; };
  QPainterPath road;
  road.moveTo(320 - halfAt(0), yAt(0));
  road.lineTo(320 + halfAt(0), yAt(0));
  road.lineTo(320 + halfAt(1.05), yAt(1.05));
  road.lineTo(320 - halfAt(1.05), yAt(1.05));
  road.closeSubpath();
  p.fillPath(road, QColor(0x3A, 0x3A, 0x40));
  for (qreal side : {-1.0, 1.0}) {
    QPainterPath edge;
    edge.moveTo(320 + side * halfAt(0) * 0.92, yAt(0));
    edge.lineTo(320 + side * halfAt(1.05) * 0.92, yAt(1.05));
    p.strokePath(edge, QPen(kWhite, 6));
  }

  const qreal shift = qreal(frame) / kRoadFrames;
  constexpr int kDashes = 7;
  for (int i = -1; i < kDashes; ++i) {
    const qreal d0 = (i + shift) / kDashes, d1 = d0 + 0.45 / kDashes;
    if (d1 <= 0) continue;
    const qreal a = std::max<qreal>(0, d0);
    QPainterPath dash;
    dash.moveTo(320 - 0.03 * halfAt(a), yAt(a));
    dash.lineTo(320 + 0.03 * halfAt(a), yAt(a));
    dash.lineTo(320 + 0.03 * halfAt(d1), yAt(d1));
    dash.lineTo(320 - 0.03 * halfAt(d1), yAt(d1));
    dash.closeSubpath();
    p.fillPath(dash, kYellow);
    // A post on each side, with a red and a blue reflector.
    for (qreal side : {-1.0, 1.0}) {
      const qreal x = 320 + side * halfAt(a) * 1.12, h = 8 + 90 * a * a, w = 2 + 12 * a;
      p.fillRect(QRectF(x - w / 2, yAt(a) - h, w, h), kLightGrey);
      p.fillRect(QRectF(x - w / 2, yAt(a) - h, w, h * 0.18), side < 0 ? kRed : kBlue);
    }
  }
  return image;
}

// The mascot on his skateboard; frame 0 leans furthest left, frame 25 stands upright and frame 50
// leans furthest right. The board stays level; the body turns about the feet.
QImage leanFrame(int frame) {
  Canvas c(kLeanSize.width(), kLeanSize.height());
  QPainter& p = c.p;
  const qreal cx = kLeanSize.width() / 2.0;
  const qreal deck = 672;

  // The board: deck, grip tape and four wheels.
  p.setPen(inkPen(5));
  p.setBrush(kRed);
  p.drawRoundedRect(QRectF(cx - 190, deck, 380, 26), 13, 13);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRoundedRect(QRectF(cx - 165, deck + 5, 330, 9), 4, 4);
  for (qreal x : {cx - 130, cx - 95, cx + 95, cx + 130}) {
    p.setPen(inkPen(4));
    p.setBrush(kLightGrey);
    p.drawEllipse(QPointF(x, deck + 46), 17, 17);
  }

  const qreal lean = (frame - 25) * kMaxLean / 25.0;
  p.save();
  p.translate(cx, deck);
  p.rotate(lean);
  // Legs and feet.
  p.setPen(inkPen(22, kBlue.darker(130)));
  p.drawLine(QPointF(-52, -6), QPointF(-40, -80));
  p.drawLine(QPointF(52, -6), QPointF(40, -80));
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRoundedRect(QRectF(-86, -20, 62, 22), 10, 10);
  p.drawRoundedRect(QRectF(24, -20, 62, 22), 10, 10);
  // Arms out for balance, the lower arm reaching further.
  const qreal r = 130;
  const QPointF body(0, -80 - r * 0.95);
  p.setPen(inkPen(20, kBlue.darker(110)));
  p.drawLine(body + QPointF(-r * 0.8, r * 0.3), body + QPointF(-r * 1.25, r * (0.15 - lean / 90)));
  p.drawLine(body + QPointF(r * 0.8, r * 0.3), body + QPointF(r * 1.25, r * (0.15 + lean / 90)));
  // Without the ground shadow under the body: the board is his ground.
  p.setClipRect(
      QRectF(-kLeanSize.width(), -kLeanSize.height(), 2 * kLeanSize.width(), kLeanSize.height() + body.y() + r));
  drawMascot(p, body, r);
  p.restore();
  return c.image;
}

// The stop picture: the road dimmed, with a stop sign at the roadside, right of the mascot and
// below the header.
QImage stopPicture() {
  Canvas c(640, 1136);
  QPainter& p = c.p;
  p.fillRect(QRectF(0, 0, 640, 1136), QColor(0, 0, 0, 110));
  const QPointF centre(530, 515);
  const qreal r = 90;
  QPolygonF octagon;
  for (int i = 0; i < 8; ++i) {
    const qreal a = qDegreesToRadians(22.5 + i * 45.0);
    octagon << centre + QPointF(std::cos(a), std::sin(a)) * r;
  }
  p.setPen(QPen(kWhite, 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(kRed);
  p.drawPolygon(octagon);
  p.fillRect(QRectF(centre.x() - 6, centre.y() + r, 12, 260), kLightGrey);
  fillTextIn(p, QRectF(centre.x() - r * 0.78, centre.y() - r * 0.4, r * 1.56, r * 0.8), QStringLiteral("STOP"),
             brandFont(80, true), kWhite);
  return c.image;
}

// A round button in the look of the back button: a white ring (up) or a white disc (down), with a
// glyph drawn in the given colour around the centre of a 96-pixel square.
QImage roundButton(bool active, const std::function<void(QPainter&, const QColor&)>& glyph) {
  const int side = 96;
  const qreal pen = 5;
  Canvas c(side, side);
  QPainter& p = c.p;
  if (active) {
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
  } else {
    p.setPen(QPen(kWhite, pen));
    p.setBrush(QColor(0, 0, 0, 90));
  }
  p.drawEllipse(QRectF(pen / 2, pen / 2, side - pen, side - pen));
  p.translate(side / 2.0, side / 2.0);
  glyph(p, active ? kInk : kWhite);
  return c.image;
}

// Calibrate: a spirit level's cross hair.
void calibrationGlyph(QPainter& p, const QColor& ink) {
  p.setPen(inkPen(6, ink));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(0, 0), 18, 18);
  p.drawLine(QPointF(-30, 0), QPointF(-10, 0));
  p.drawLine(QPointF(10, 0), QPointF(30, 0));
  p.drawLine(QPointF(0, -30), QPointF(0, -10));
  p.drawLine(QPointF(0, 10), QPointF(0, 30));
}

// Share: three dots joined by two lines.
void shareGlyph(QPainter& p, const QColor& ink) {
  const QPointF a(16, -18), b(-16, 0), d(16, 18);
  p.setPen(inkPen(5, ink));
  p.drawLine(a, b);
  p.drawLine(b, d);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  for (const QPointF& dot : {a, b, d}) p.drawEllipse(dot, 9, 9);
}

// ---- The mood faces: the mascot's face on a ground of the mood's colour.

enum class Mood { Happy, Sad, Angry, Excited, Tired, Exhausted, Lovestruck };

QImage moodPicture(Mood mood) {
  const int side = 800;
  QImage image(side, side, QImage::Format_RGB32);
  QPainter p(&image);
  prepare(p);
  const QColor grounds[] = {kYellow,   kBlue.darker(160),     kRed.darker(130),        QColor(0xF0, 0x7A, 0x1A),
                            kDarkGrey, kDarkGrey.darker(150), QColor(0xD9, 0x4A, 0x8C)};
  const QColor ground = grounds[int(mood)];
  QRadialGradient halo(QPointF(400, 400), 560);
  halo.setColorAt(0, ground.lighter(130));
  halo.setColorAt(1, ground.darker(130));
  p.fillRect(QRectF(0, 0, side, side), halo);

  const QPointF c(400, 430);
  const qreal r = 280;
  // Ears and head.
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue.darker(115));
  for (qreal s : {-1.0, 1.0}) p.drawEllipse(c + QPointF(s * r * 0.72, -r * 0.72), r * 0.3, r * 0.3);
  QRadialGradient head(c + QPointF(-r * 0.3, -r * 0.35), r * 1.4);
  head.setColorAt(0, (mood == Mood::Angry ? kRed : kBlue).lighter(125));
  head.setColorAt(1, (mood == Mood::Angry ? kRed : kBlue).darker(120));
  p.setBrush(head);
  p.drawEllipse(c, r, r);
  p.setBrush(kLightGrey);
  p.drawEllipse(c + QPointF(0, r * 0.25), r * 0.7, r * 0.58);

  const QPen line = inkPen(r * 0.06, kInk);
  // Eyes.
  for (qreal s : {-1.0, 1.0}) {
    const QPointF eye = c + QPointF(s * r * 0.34, -r * 0.14);
    switch (mood) {
      case Mood::Tired:
        p.setPen(line);
        p.setBrush(kWhite);
        p.drawChord(QRectF(eye.x() - r * 0.2, eye.y() - r * 0.2, r * 0.4, r * 0.4), 0, -180 * 16);
        p.drawLine(eye + QPointF(-r * 0.2, 0), eye + QPointF(r * 0.2, 0));
        break;
      case Mood::Exhausted:
        p.setPen(line);
        p.drawLine(eye + QPointF(-r * 0.13, -r * 0.13), eye + QPointF(r * 0.13, r * 0.13));
        p.drawLine(eye + QPointF(-r * 0.13, r * 0.13), eye + QPointF(r * 0.13, -r * 0.13));
        break;
      case Mood::Lovestruck:
        drawHeart(p, eye, r * 0.2, kRed);
        break;
      case Mood::Happy:
      case Mood::Excited:
        if (mood == Mood::Happy) {
          p.setPen(line);
          p.setBrush(Qt::NoBrush);
          p.drawArc(QRectF(eye.x() - r * 0.15, eye.y() - r * 0.1, r * 0.3, r * 0.3), 20 * 16, 140 * 16);
          break;
        }
        [[fallthrough]];
      default:
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawEllipse(eye, r * 0.2, r * (mood == Mood::Excited ? 0.27 : 0.24));
        p.setBrush(kInk);
        p.drawEllipse(eye + QPointF(0, r * 0.04), r * 0.1, r * 0.12);
        break;
    }
  }
  // Brows.
  p.setPen(inkPen(r * 0.07, kInk));
  if (mood == Mood::Angry)
    for (qreal s : {-1.0, 1.0}) p.drawLine(c + QPointF(s * r * 0.55, -r * 0.46), c + QPointF(s * r * 0.14, -r * 0.32));
  if (mood == Mood::Sad)
    for (qreal s : {-1.0, 1.0}) p.drawLine(c + QPointF(s * r * 0.55, -r * 0.36), c + QPointF(s * r * 0.16, -r * 0.46));

  // Mouth.
  const QRectF mouth(c.x() - r * 0.3, c.y() + r * 0.22, r * 0.6, r * 0.4);
  p.setPen(line);
  p.setBrush(Qt::NoBrush);
  switch (mood) {
    case Mood::Happy:
    case Mood::Lovestruck:
      p.drawArc(mouth, -15 * 16, -150 * 16);
      break;
    case Mood::Excited:
      p.setBrush(kRed.darker(150));
      p.drawChord(mouth.adjusted(-r * 0.05, -r * 0.12, r * 0.05, r * 0.1), 0, -180 * 16);
      break;
    case Mood::Sad:
    case Mood::Angry:
      p.drawArc(mouth.translated(0, r * 0.2), 25 * 16, 130 * 16);
      break;
    case Mood::Tired:
      p.drawLine(QPointF(mouth.left() + r * 0.1, mouth.center().y()),
                 QPointF(mouth.right() - r * 0.1, mouth.center().y()));
      break;
    case Mood::Exhausted:
      p.setBrush(kInk);
      p.drawEllipse(QPointF(c.x(), mouth.center().y() + r * 0.05), r * 0.12, r * 0.16);
      break;
  }

  // Extras: a tear, sweat, sleep, sparks, hearts.
  p.setPen(Qt::NoPen);
  if (mood == Mood::Sad) {
    QPainterPath tear;
    const QPointF t = c + QPointF(-r * 0.36, r * 0.12);
    tear.moveTo(t);
    tear.cubicTo(t + QPointF(-r * 0.1, r * 0.14), t + QPointF(r * 0.1, r * 0.14), t);
    p.fillPath(tear, kBlue.lighter(150));
  }
  if (mood == Mood::Exhausted)
    for (const QPointF& d : {QPointF(0.95, -0.55), QPointF(1.05, -0.25)}) {
      p.setBrush(kBlue.lighter(160));
      p.drawEllipse(c + d * r, r * 0.06, r * 0.09);
    }
  if (mood == Mood::Tired)
    fillTextIn(p, QRectF(560, 60, 200, 160), QStringLiteral("z Z"), brandFont(120, true), kWhite);
  if (mood == Mood::Excited)
    for (int i = 0; i < 6; ++i) {
      const qreal a = qDegreesToRadians(-150 + i * 24.0);
      const QPointF d(std::cos(a), std::sin(a));
      p.setPen(inkPen(14, kYellow));
      p.drawLine(c + d * r * 1.22, c + d * r * 1.38);
    }
  if (mood == Mood::Lovestruck) {
    drawHeart(p, QPointF(130, 140), 50, kRed);
    drawHeart(p, QPointF(670, 120), 38, kWhite);
  }
  if (mood == Mood::Angry) {
    p.setPen(inkPen(12, kWhite));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(620 + i * 30, 70), QPointF(600 + i * 30, 130));
  }
  return image;
}

// ---- The dashboard. Design pixels: 640 by 1136, the parts at the places the screen puts them.

QImage dashBackground() {
  QImage image(640, 1136, QImage::Format_RGB32);
  QPainter p(&image);
  prepare(p);
  QLinearGradient ground(0, 0, 0, 1136);
  ground.setColorAt(0, kGroundTop);
  ground.setColorAt(1, kGroundBottom);
  p.fillRect(QRectF(0, 0, 640, 1136), ground);
  drawWordmark(p, QRectF(210, 50, 220, 80), kWhite);
  drawColourBand(p, QRectF(0, 0, 640, 10));

  const QPen frame = inkPen(5, kBlue);
  // Weather and temperature panel.
  QPainterPath panel;
  panel.addRoundedRect(QRectF(30, 180, 580, 270), 36, 36);
  p.fillPath(panel, QColor(0, 0, 0, 150));
  p.strokePath(panel, frame);
  // The two tilt dials, under the cars.
  for (const QPointF& centre : {QPointF(157, 550), QPointF(398, 550)}) {
    QRadialGradient face(centre, 92);
    face.setColorAt(0, QColor(0x26, 0x26, 0x26));
    face.setColorAt(1, QColor(0x0E, 0x0E, 0x0E));
    p.setPen(frame);
    p.setBrush(face);
    p.drawEllipse(centre, 88, 88);
    for (int i = 0; i < 12; ++i) {
      const qreal a = qDegreesToRadians(i * 30.0);
      const QPointF d(std::cos(a), std::sin(a));
      p.setPen(inkPen(i % 3 == 0 ? 4 : 2, QColor(255, 255, 255, 150)));
      p.drawLine(centre + d * 74, centre + d * 84);
    }
  }
  // City strip.
  QPainterPath strip;
  strip.addRoundedRect(QRectF(30, 770, 580, 105), 24, 24);
  p.fillPath(strip, QColor(0, 0, 0, 150));
  p.strokePath(strip, frame);
  drawColourBand(p, QRectF(0, 1126, 640, 10));
  return image;
}

// The car seen from the front, in bright lines for the screen blend.
QImage carFace() {
  Canvas c(170, 130);
  QPainter& p = c.p;
  QPainterPath body;
  body.moveTo(12, 98);
  body.lineTo(12, 66);
  body.cubicTo(14, 52, 26, 50, 36, 48);
  body.lineTo(50, 18);
  body.cubicTo(56, 10, 114, 10, 120, 18);
  body.lineTo(134, 48);
  body.cubicTo(144, 50, 156, 52, 158, 66);
  body.lineTo(158, 98);
  body.closeSubpath();
  p.fillPath(body, kBlue);
  p.strokePath(body, inkPen(4));
  QPainterPath glass;
  glass.moveTo(46, 48);
  glass.lineTo(57, 24);
  glass.lineTo(113, 24);
  glass.lineTo(124, 48);
  glass.closeSubpath();
  p.fillPath(glass, QColor(200, 230, 255, 220));
  p.setPen(Qt::NoPen);
  p.setBrush(kYellow);
  p.drawEllipse(QPointF(36, 70), 13, 10);
  p.drawEllipse(QPointF(134, 70), 13, 10);
  p.fillRect(QRectF(62, 76, 46, 8), kLightGrey);
  p.setBrush(kLightGrey.darker(150));
  p.drawRoundedRect(QRectF(18, 98, 28, 26), 6, 6);
  p.drawRoundedRect(QRectF(124, 98, 28, 26), 6, 6);
  return c.image;
}

// The car seen from the side.
QImage carSide() {
  Canvas c(200, 110);
  drawCar(c.p, QRectF(0, 0, 200, 100), kBlue);
  return c.image;
}

// Refresh: a circular arrow in a small round button.
QImage refreshButton(bool active) {
  const int side = 64;
  Canvas c(side, side);
  QPainter& p = c.p;
  p.setPen(active ? Qt::NoPen : QPen(kWhite, 4));
  p.setBrush(active ? kWhite : QColor(0, 0, 0, 110));
  p.drawEllipse(QRectF(2, 2, side - 4, side - 4));
  const QColor ink = active ? kInk : kWhite;
  p.setPen(inkPen(5, ink));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(17, 17, 30, 30), 60 * 16, 280 * 16);
  QPainterPath head;
  head.moveTo(40, 12);
  head.lineTo(46, 22);
  head.lineTo(34, 24);
  head.closeSubpath();
  p.fillPath(head, ink);
  p.strokePath(head, inkPen(3, ink));
  return c.image;
}

// One weather picture: the condition drawn large in the left part of the top panel. Placed at the
// design space's top left, so the picture spans from there to the drawing.
QImage weatherPicture(const QString& name) {
  Canvas c(330, 450);
  QPainter& p = c.p;
  p.translate(175 - 64 * 1.7, 315 - 64 * 1.7);
  p.scale(1.7, 1.7);
  drawWeatherGlyph(p, name);
  return c.image;
}

// The name of lean frame n: "SK8correction_000" followed by n without leading zeros.
QString leanName(int n) { return QStringLiteral("assets/drivemode/SK8correction_000%1.png").arg(n); }

// Paths handed to the picture list must outlive it.
const char* keep(const QString& path) {
  static std::deque<QByteArray> paths;
  paths.push_back(path.toUtf8());
  return paths.back().constData();
}

std::vector<Picture> drivePictures() {
  std::vector<Picture> all;
  for (int i = 0; i < kRoadFrames; ++i)
    all.push_back({keep(QStringLiteral("assets/drivemode/road%1.png").arg(i, 4, 10, QLatin1Char('0'))),
                   [i] { return roadFrame(i); }});
  for (int i = 0; i < kLeanFrames; ++i) all.push_back({keep(leanName(i)), [i] { return leanFrame(i); }});
  all.push_back({"assets/drivemode/stop.png", stopPicture});
  all.push_back({"assets/drivemode/calibration_passif.png", [] { return roundButton(false, calibrationGlyph); }});
  all.push_back({"assets/drivemode/calibration_actif.png", [] { return roundButton(true, calibrationGlyph); }});
  all.push_back({"assets/navigation/share_passive.png", [] { return roundButton(false, shareGlyph); }});
  all.push_back({"assets/navigation/share_active.png", [] { return roundButton(true, shareGlyph); }});

  const std::pair<const char*, Mood> moods[] = {{"HAPPY", Mood::Happy},          {"SAD", Mood::Sad},
                                                {"ANGRY", Mood::Angry},          {"EXCITED", Mood::Excited},
                                                {"TIRED", Mood::Tired},          {"EXHAUSTED", Mood::Exhausted},
                                                {"LOVESTRUCK", Mood::Lovestruck}};
  for (const auto& [key, mood] : moods)
    all.push_back({keep(QStringLiteral("assets/embedded/mood_%1.png").arg(QLatin1String(key))),
                   [mood = mood] { return moodPicture(mood); }});

  all.push_back({"assets/dashBoard/background.png", dashBackground});
  all.push_back({"assets/dashBoard/carface.png", carFace});
  all.push_back({"assets/dashBoard/carside.png", carSide});
  all.push_back({"assets/dashBoard/refresh-passif.png", [] { return refreshButton(false); }});
  all.push_back({"assets/dashBoard/refresh-actif.png", [] { return refreshButton(true); }});
  for (const char* name : {"Thunderstorm", "Skyclear", "Fewclouds", "ScatteredClouds", "BrokenClouds", "Drizzle",
                           "Rain", "Showerrain", "Snow", "Mist"})
    all.push_back({keep(QStringLiteral("assets/dashBoard/%1.png").arg(QLatin1String(name))),
                   [name] { return weatherPicture(QLatin1String(name)); }});
  return all;
}

const PictureSet registered(drivePictures);

}  // namespace
}  // namespace look
