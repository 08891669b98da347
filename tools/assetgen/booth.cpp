// The photo booth's pictures: the four foregrounds with an opening where the photo shows, the
// face guide of the camera preview, the slider's graduation and thumb, the bar's buttons and the
// camera and settings buttons of the navigation.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "Look.h"

namespace look {
namespace {

// Where the photo's centre sits in each foreground, as fractions of its size (the adjustment
// view places it there), and the foreground's colour.
struct Frame {
  double cx, cy;
  QColor colour;
  int mascotCorner;  // 0 bottom right, 1 bottom left
};
const Frame kFrames[] = {{0.684, 0.21, kYellow, 1},
                         {0.159, 0.158, kBlue, 0},
                         {0.691, 0.336, kRed, 1},
                         {0.553, 0.258, kLightGrey, 0}};

constexpr int kFrameW = 640, kFrameH = 960;

// A foreground: the brand's ground with a frame in the zone's colour, a rounded opening around the
// photo's place, the wordmark, the colour band and Pokko looking on.
QImage foreground(int index) {
  const Frame& f = kFrames[index];
  Canvas c(kFrameW, kFrameH);
  QPainter& p = c.p;
  QLinearGradient ground(0, 0, 0, kFrameH);
  ground.setColorAt(0, kGroundTop);
  ground.setColorAt(1, kGroundBottom);
  p.fillRect(QRectF(0, 0, kFrameW, kFrameH), ground);
  // Confetti in the frame's colour, placed by a fixed rule so every build draws the same.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 60; ++i) {
    const double x = std::fmod(i * 137.5 + index * 53, kFrameW), y = std::fmod(i * 211.3 + index * 97, kFrameH);
    QColor dot = i % 3 == 0 ? kWhite : f.colour;
    dot.setAlpha(70);
    p.setBrush(dot);
    p.drawEllipse(QPointF(x, y), 4 + i % 5, 4 + i % 5);
  }
  // The opening: a rounded window about a photo's size (128 x 199 px on a 640 px wide screen).
  const QSizeF hole(170, 250);
  const QRectF window(f.cx * kFrameW - hole.width() / 2, f.cy * kFrameH - hole.height() / 2, hole.width(),
                      hole.height());
  QPainterPath rim;
  rim.addRoundedRect(window.adjusted(-14, -14, 14, 14), 40, 40);
  p.fillPath(rim, f.colour);
  p.setPen(inkPen(6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(window.adjusted(-14, -14, 14, 14), 40, 40);
  QPainterPath opening;
  opening.addRoundedRect(window, 30, 30);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.fillPath(opening, Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The outer frame and the brand.
  p.setPen(QPen(f.colour, 18));
  p.drawRect(QRectF(9, 9, kFrameW - 18, kFrameH - 18));
  drawColourBand(p, QRectF(18, kFrameH - 40, kFrameW - 36, 14));
  const bool lowWindow = window.bottom() > kFrameH * 0.45;
  drawWordmark(p, QRectF(kFrameW * 0.2, lowWindow ? 40 : kFrameH * 0.5, kFrameW * 0.6, 90), kWhite);
  const double mx = f.mascotCorner == 0 ? kFrameW * 0.72 : kFrameW * 0.28;
  drawMascotWithArms(p, QPointF(mx, kFrameH * 0.78), 90, index % 2 == 0);
  fillTextIn(p, QRectF(kFrameW * 0.1, kFrameH * 0.9, kFrameW * 0.8, 40), QStringLiteral("WITH POKKO"),
             brandFont(40, true, 4), f.colour);
  return c.image;
}

// The face guide: an oval for the face, lines for the eyes and the mouth, and corner marks.
QImage faceGuide() {
  Canvas c(420, 560);
  QPainter& p = c.p;
  const QPen line(QColor(255, 255, 255, 220), 6, Qt::DashLine, Qt::RoundCap);
  p.setPen(line);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(210, 280), 150, 205);
  p.setPen(QPen(QColor(255, 255, 255, 170), 4, Qt::DotLine, Qt::RoundCap));
  p.drawLine(QPointF(90, 245), QPointF(330, 245));
  p.drawLine(QPointF(210, 150), QPointF(210, 410));
  p.drawLine(QPointF(140, 380), QPointF(280, 380));
  p.setPen(QPen(kYellow, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const double e = 44;
  for (const QPointF& corner : {QPointF(10, 10), QPointF(410, 10), QPointF(10, 550), QPointF(410, 550)}) {
    const double sx = corner.x() < 200 ? 1 : -1, sy = corner.y() < 280 ? 1 : -1;
    p.drawPolyline(QVector<QPointF>{corner + QPointF(0, sy * e), corner, corner + QPointF(sx * e, 0)});
  }
  return c.image;
}

// The slider's graduation: a rail with ticks, the middle one (the value 0) longest.
QImage graduation() {
  Canvas c(600, 64);
  QPainter& p = c.p;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 120));
  p.drawRoundedRect(QRectF(2, 2, 596, 60), 30, 30);
  p.setPen(inkPen(4));
  p.drawLine(QPointF(30, 32), QPointF(570, 32));
  for (int i = 0; i <= 20; ++i) {
    const double x = 30 + i * 27.0;
    const double half = i == 10 ? 20 : (i % 5 == 0 ? 13 : 7);
    p.setPen(inkPen(i == 10 ? 5 : 3, i == 10 ? kYellow : kWhite));
    p.drawLine(QPointF(x, 32 - half), QPointF(x, 32 + half));
  }
  return c.image;
}

// The slider's thumb: a yellow drop with a white rim.
QImage thumb() {
  Canvas c(44, 64);
  QPainter& p = c.p;
  p.setPen(inkPen(4));
  p.setBrush(kYellow);
  p.drawRoundedRect(QRectF(4, 4, 36, 56), 16, 16);
  p.setPen(inkPen(3, kInk));
  p.drawLine(QPointF(22, 16), QPointF(22, 48));
  return c.image;
}

// A round button of 96 px: a dark disc with a white rim when passive, white when active, with
// the symbol in the other colour.
QImage roundButton(bool active, const std::function<void(QPainter&, const QColor&)>& symbol) {
  Canvas c(96, 96);
  QPainter& p = c.p;
  if (active) {
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
  } else {
    p.setPen(QPen(kWhite, 5));
    p.setBrush(QColor(0, 0, 0, 90));
  }
  p.drawEllipse(QRectF(2.5, 2.5, 91, 91));
  symbol(p, active ? kInk : kWhite);
  return c.image;
}

void cameraSymbol(QPainter& p, const QColor& ink) {
  p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(22, 34, 52, 36), 6, 6);
  p.drawLine(QPointF(38, 34), QPointF(42, 27));
  p.drawLine(QPointF(42, 27), QPointF(54, 27));
  p.drawLine(QPointF(54, 27), QPointF(58, 34));
  p.drawEllipse(QPointF(48, 52), 10, 10);
}

void settingsSymbol(QPainter& p, const QColor& ink) {
  p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) {
    const double y = 32 + i * 16, knob = 34 + ((i * 17) % 30);
    p.drawLine(QPointF(26, y), QPointF(70, y));
    p.setBrush(ink);
    p.drawEllipse(QPointF(knob, y), 5, 5);
  }
}

void hueSymbol(QPainter& p, const QColor& ink) {
  p.setPen(Qt::NoPen);
  const QColor colours[] = {kRed, kYellow, QColor(0x3C, 0xB0, 0x4A), kBlue, QColor(0x8E, 0x44, 0xAD), kRed};
  for (int i = 0; i < 6; ++i) {
    p.setBrush(colours[i]);
    p.drawPie(QRectF(24, 24, 48, 48), i * 60 * 16, 60 * 16);
  }
  p.setPen(QPen(ink, 4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(24, 24, 48, 48));
}

void saturationSymbol(QPainter& p, const QColor& ink) {
  QLinearGradient g(24, 0, 72, 0);
  g.setColorAt(0, QColor(0x80, 0x80, 0x80));
  g.setColorAt(1, kRed);
  p.setPen(QPen(ink, 4));
  p.setBrush(g);
  QPainterPath drop;
  drop.moveTo(48, 20);
  drop.cubicTo(62, 40, 72, 50, 72, 60);
  drop.cubicTo(72, 74, 60, 78, 48, 78);
  drop.cubicTo(36, 78, 24, 74, 24, 60);
  drop.cubicTo(24, 50, 34, 40, 48, 20);
  p.drawPath(drop);
}

void contrastSymbol(QPainter& p, const QColor& ink) {
  p.setPen(QPen(ink, 4));
  p.setBrush(kWhite);
  p.drawEllipse(QRectF(24, 24, 48, 48));
  p.setBrush(kInk);
  p.drawPie(QRectF(24, 24, 48, 48), 90 * 16, 180 * 16);
}

std::vector<Picture> boothPictures() {
  std::vector<Picture> list;
  static const char* const frames[] = {"assets/photoBooth/foreGround1.png", "assets/photoBooth/foreGround2.png",
                                       "assets/photoBooth/foreGround3.png", "assets/photoBooth/foreGround4.png"};
  for (int i = 0; i < 4; ++i) list.push_back({frames[i], [i] { return foreground(i); }});
  list.push_back({"assets/embedded/faceGuide.png", faceGuide});
  list.push_back({"assets/photoBooth/scaleBis.png", graduation});
  list.push_back({"assets/photoBooth/cursor.png", thumb});
  struct Round {
    const char* passive;
    const char* active;
    void (*symbol)(QPainter&, const QColor&);
  };
  static const Round rounds[] = {
      {"assets/photoBooth/hue_passive.png", "assets/photoBooth/hue_active.png", hueSymbol},
      {"assets/photoBooth/saturation_passive.png", "assets/photoBooth/saturation_active.png", saturationSymbol},
      {"assets/photoBooth/contrast_passive.png", "assets/photoBooth/contrast_active.png", contrastSymbol},
      {"assets/navigation/camera_passive.png", "assets/navigation/camera_active.png", cameraSymbol},
      {"assets/navigation/settings_passive.png", "assets/navigation/settings_active.png", settingsSymbol},
  };
  for (const Round& r : rounds) {
    list.push_back({r.passive, [s = r.symbol] { return roundButton(false, s); }});
    list.push_back({r.active, [s = r.symbol] { return roundButton(true, s); }});
  }
  return list;
}

const PictureSet registered(boothPictures);

}  // namespace
}  // namespace look
