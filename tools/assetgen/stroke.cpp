// The stroke game's pictures: Pokko from calm to overjoyed, the stroking hand, the bar and the
// particle.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <deque>
#include <string>

#include "Look.h"

namespace look {
namespace {

constexpr int kMoods = 68;  // one picture per counter value 0..67
constexpr int kHandFrames = 17;

// Pokko at happiness h (0 calm .. 1 overjoyed). The game shows the picture 1.52 stage widths
// wide with its centre left of the screen's, so Pokko sits right of the picture's middle.
QImage hugPicture(int n) {
  const qreal h = qreal(n) / (kMoods - 1);
  // Wider than high: the game draws the picture by its width, and every row it has costs a
  // scaled row on the screen on every frame of stroking.
  constexpr int kW = 480, kH = 360;
  Canvas c(kW, kH);
  QPainter& p = c.p;
  const qreal r = 100;
  const QPointF m(kW * 0.64, kH * 0.52 - 10 * std::sin(h * M_PI));  // a little hop at the middle

  // A warm glow that grows with the joy.
  QRadialGradient glow(m, r * 1.7);  // fades out inside the picture
  glow.setColorAt(0, QColor(kYellow.red(), kYellow.green(), kYellow.blue(), int(150 * h)));
  glow.setColorAt(1, QColor(kYellow.red(), kYellow.green(), kYellow.blue(), 0));
  p.fillRect(QRectF(0, 0, kW, kH), glow);

  p.save();
  p.translate(m);
  p.rotate(-8 * h);  // leans into the hand
  p.setPen(Qt::NoPen);
  // Arms rise from resting to cheering.
  p.setBrush(kBlue.darker(110));
  for (qreal side : {-1.0, 1.0}) {
    p.save();
    p.translate(side * r * 0.95, r * 0.35);
    p.rotate(side * (-20 - 110 * h));
    p.drawEllipse(QPointF(0, r * 0.2), r * 0.22, r * 0.34);
    p.restore();
  }
  // Ears perk up.
  for (qreal side : {-1.0, 1.0}) {
    const QPointF ear(side * r * (0.72 + 0.06 * h), -r * (0.72 + 0.08 * h));
    p.setBrush(kBlue.darker(115));
    p.drawEllipse(ear, r * 0.30, r * 0.30);
    p.setBrush(kRed);
    p.drawEllipse(ear, r * 0.15, r * 0.15);
  }
  QRadialGradient head(QPointF(-r * 0.3, -r * 0.35), r * 1.4);
  head.setColorAt(0, kBlue.lighter(125));
  head.setColorAt(1, kBlue.darker(120));
  p.setBrush(head);
  p.drawEllipse(QPointF(0, 0), r, r);
  p.setBrush(kLightGrey);
  p.drawEllipse(QPointF(0, r * 0.22), r * 0.66, r * 0.56);

  // Cheeks blush.
  p.setBrush(QColor(kRed.red(), kRed.green(), kRed.blue(), int(200 * h)));
  for (qreal side : {-1.0, 1.0}) p.drawEllipse(QPointF(side * r * 0.46, r * 0.22), r * 0.13, r * 0.08);

  // Eyes: wide open, then narrowing into happy arcs.
  const qreal open = std::max(0.0, 1 - h * 1.6);
  for (qreal side : {-1.0, 1.0}) {
    const QPointF eye(side * r * 0.33, -r * 0.12);
    if (open > 0.05) {
      p.setPen(Qt::NoPen);
      p.setBrush(kWhite);
      p.drawEllipse(eye, r * 0.21, r * 0.25 * open);
      p.setBrush(kInk);
      p.drawEllipse(eye + QPointF(0, r * 0.04 * open), r * 0.11, r * 0.13 * open);
    } else {
      p.setPen(QPen(kInk, r * 0.07, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(eye.x() - r * 0.17, eye.y() - r * 0.05, r * 0.34, r * 0.24), 20 * 16, 140 * 16);
    }
  }

  // The smile widens and opens.
  p.setPen(Qt::NoPen);
  p.setBrush(kYellow);
  p.drawEllipse(QPointF(0, r * 0.16), r * 0.10, r * 0.07);
  const qreal wide = r * (0.26 + 0.16 * h), deep = r * (0.20 + 0.22 * h);
  QPainterPath mouth;
  mouth.moveTo(-wide, r * 0.28);
  mouth.quadTo(0, r * 0.28 + deep * 1.6 * h, wide, r * 0.28);
  mouth.quadTo(0, r * 0.28 + deep * (0.6 + h), -wide, r * 0.28);
  if (h > 0.2) {
    p.setBrush(kRed.darker(130));
    p.drawPath(mouth);
  }
  p.setPen(QPen(kInk, r * 0.06, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath smile;
  smile.moveTo(-wide, r * 0.28);
  smile.quadTo(0, r * 0.28 + deep * (0.6 + h), wide, r * 0.28);
  p.drawPath(smile);
  p.restore();

  // Hearts gather as the joy grows.
  const int hearts = int(h * 7);
  for (int i = 0; i < hearts; ++i) {
    const qreal a = -M_PI / 2 + (i - 3) * 0.42;
    const QPointF at = m + QPointF(std::cos(a) * r * 1.6, std::sin(a) * r * 1.45);
    drawHeart(p, at, 12 + 4 * (i % 3), i % 2 ? kYellow : kRed);
  }
  return c.image;
}

// One frame of the stroking hand: palm down, sweeping left and right over an arc.
QImage handPicture(int frame) {
  constexpr int kW = 256, kH = 256;
  Canvas c(kW, kH);
  QPainter& p = c.p;
  const qreal phase = 2 * M_PI * frame / kHandFrames;
  const qreal sweep = std::sin(phase);
  p.translate(kW / 2 + sweep * 62, kH / 2 + 8 - std::cos(phase) * 10);
  p.rotate(-12 + sweep * 14);
  // Motion strokes behind the moving side.
  p.setPen(QPen(QColor(255, 255, 255, 150), 5, Qt::SolidLine, Qt::RoundCap));
  const qreal behind = std::cos(phase) > 0 ? -1 : 1;
  for (int i = 0; i < 3; ++i)
    p.drawLine(QPointF(behind * (58 + i * 4), -20 + i * 18), QPointF(behind * (80 + i * 8), -20 + i * 18));
  QPainterPath hand;
  hand.setFillRule(Qt::WindingFill);  // the fingers overlap the palm
  hand.addRoundedRect(QRectF(-50, -20, 100, 90), 38, 38);
  for (int i = 0; i < 4; ++i)
    hand.addRoundedRect(QRectF(-48 + i * 25, -84 + (i == 0 || i == 3 ? 18 : 0), 22, 96), 11, 11);
  hand.addRoundedRect(QRectF(-86, 0, 66, 26), 13, 13);
  hand = hand.simplified();
  p.fillPath(hand, QColor(0xF2, 0xC8, 0xA0));
  p.strokePath(hand, inkPen(5));
  return c.image;
}

// The bar's ground: a slim rounded gauge with a heart on top.
QImage barBackground() {
  Canvas c(72, 300);
  QPainter& p = c.p;
  const QRectF body(6, 6, 60, 288);
  p.setPen(inkPen(5));
  p.setBrush(kDarkGrey.darker(160));
  p.drawRoundedRect(body, 28, 28);
  drawHeart(p, QPointF(36, 36), 14, kRed);
  return c.image;
}

// The bar's fill. The game flips it upward from the ground's lower edge, so its first rows end
// up at the bottom: drawn upside down, red at the top of the picture, yellow at its end.
QImage barFill() {
  Canvas c(72, 300);
  QPainter& p = c.p;
  QLinearGradient warm(0, 0, 0, 300);
  warm.setColorAt(0, kRed);
  warm.setColorAt(1, kYellow);
  p.setPen(Qt::NoPen);
  p.setBrush(warm);
  p.drawRoundedRect(QRectF(14, 14, 44, 272), 20, 20);
  return c.image;
}

// The particle: a soft white heart, tinted by the emitter.
QImage particlePicture() {
  Canvas c(64, 64);
  QPainter& p = c.p;
  QRadialGradient halo(QPointF(32, 32), 32);
  halo.setColorAt(0, QColor(255, 255, 255, 120));
  halo.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(0, 0, 64, 64), halo);
  drawHeart(p, QPointF(32, 34), 20, kWhite);
  return c.image;
}

// Paths for the frame sets, kept for the life of the tool (a Picture holds a plain pointer).
const char* keep(const std::string& path) {
  static std::deque<std::string> paths;
  return paths.emplace_back(path).c_str();
}

std::vector<Picture> strokePictures() {
  std::vector<Picture> pictures;
  for (int n = 0; n < kMoods; ++n)
    pictures.push_back(
        {keep("assets/strokePokko/HUGtime_000" + std::to_string(n) + ".png"), [n] { return hugPicture(n); }});
  for (int i = 0; i < kHandFrames; ++i)
    pictures.push_back(
        {keep("assets/strokePokko/hand000" + std::to_string(i) + ".png"), [i] { return handPicture(i); }});
  pictures.push_back({"assets/embedded/strokeBarBackground.png", barBackground});
  pictures.push_back({"assets/embedded/strokeBarFill.png", barFill});
  pictures.push_back({"assets/embedded/strokeParticle.png", particlePicture});
  return pictures;
}

const PictureSet registered(strokePictures);

}  // namespace
}  // namespace look
