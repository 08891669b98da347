// The shared look of assetgen's pictures: brand colours, the lettering face, the mascot, cars,
// clouds and the button skins. Each zone's pictures live in a file of their own and register with
// a PictureSet:
//
//   namespace look {
//   namespace {
//   std::vector<Picture> drivePictures() { return {{"assets/drive/road0000.png", [] { ... }}}; }
//   const PictureSet registered(drivePictures);
//   }
//   }
//
// The build lists every path as an output too: add the same paths to a <zone>.pictures.cmake file
// beside this one (`assetgen --list` prints what the tool draws).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTextStream>
#include <functional>
#include <vector>

namespace look {

// Brand colours.
inline const QColor kRed(0xBB, 0x1B, 0x23);
inline const QColor kBlue(0x58, 0xA4, 0xDE);
inline const QColor kYellow(0xED, 0xC7, 0x1A);
inline const QColor kLightGrey(0xE0, 0xE0, 0xE0);
inline const QColor kDarkGrey(0x4D, 0x4D, 0x4D);
inline const QColor kWhite(0xFF, 0xFF, 0xFF);
inline const QColor kInk(0x1A, 0x1A, 0x1A);

// The ground of full-screen pictures, top and bottom of its gradient.
inline const QColor kGroundTop(0x2A, 0x2A, 0x2A);
inline const QColor kGroundBottom(0x0B, 0x0B, 0x0B);

// Where failures are told.
QTextStream& err();

// The brand face at a pixel size.
QFont brandFont(qreal pixelSize, bool bold, qreal letterSpacing = 0);
// A picture of the given size, transparent throughout.
QImage transparentCanvas(int w, int h);
// Smooth edges for every shape and letter.
void prepare(QPainter& p);

// A transparent canvas with a painter ready for smooth drawing.
struct Canvas {
  QImage image;
  QPainter p;
  Canvas(int w, int h) : image(transparentCanvas(w, h)), p(&image) { prepare(p); }
};

// A soft white outline pen, the line of every drawing.
QPen inkPen(qreal width, const QColor& colour = kWhite);
// Fills `box` with `text` as an outline, scaled down to fit and centred in it.
void fillTextIn(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour);
// The brand's wordmark fitted into `box`.
void drawWordmark(QPainter& p, const QRectF& box, const QColor& colour);
// The thin red, blue and yellow band of the brand.
void drawColourBand(QPainter& p, const QRectF& box);

// Pokko, the mascot, centred at `c` with head radius `r`; with arms, one raised when `armUp`.
void drawMascot(QPainter& p, const QPointF& c, qreal r);
void drawMascotWithArms(QPainter& p, const QPointF& c, qreal r, bool armUp = false);
// A small car seen from the side filling `box`.
void drawCar(QPainter& p, const QRectF& box, const QColor& body, bool dented = false);
void drawHeart(QPainter& p, const QPointF& c, qreal s, const QColor& colour);
void drawGauge(QPainter& p, const QPointF& c, qreal r, qreal needleDeg, const QString& caption);

// The rounded button skins and the back button.
QImage buttonSkin(bool active);
QImage backButton(bool active);

// Weather drawing: a cloud outline, a cloud filled, the sun, rain drops, and each condition built
// from them.
QPainterPath cloudPath(qreal dx = 0, qreal dy = 0, qreal scale = 1);
void drawCloud(QPainter& p, const QPainterPath& cloud, const QColor& fill);
void drawSun(QPainter& p, const QPointF& c, qreal r);
void drawDrops(QPainter& p, int count, qreal top, qreal length);
// One condition of the weather table ("Thunderstorm", "Skyclear", "Rain", ...) in the 128 px square.
void drawWeatherGlyph(QPainter& p, const QString& name);

// One output file and the function that draws it.
struct Picture {
  const char* path;  // relative to the installation folder
  std::function<QImage()> draw;
};

// Registers a zone's pictures at start-up.
struct PictureSet {
  explicit PictureSet(std::vector<Picture> (*pictures)());
};

std::vector<std::vector<Picture> (*)()>& pictureSets();
std::vector<Picture> allPictures();

}  // namespace look
