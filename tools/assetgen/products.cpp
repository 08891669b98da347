// The products zone's buttons: the get button of a recommendation and the products list's three
// tabs, each a round button like the back button, white outline when idle and filled when active.
#include "Look.h"

namespace look {
namespace {

// Paints four symbols on round buttons, each idle and active. The list given to PictureSet pairs
// an output path with a lambda, so building it paints nothing. When called, roundButton lays down
// a 96 px disc and drawSymbol then strokes the symbol over it, in the colour that contrasts with
// the disc.
enum class Symbol { Download, Product, App, Service };

// c is the middle on both axes, since the canvas is square. At c = 48, offsets of -22 and 22 run
// from 26 to 70, and the 7 px pen adds 3.5 px beyond.
void drawSymbol(QPainter& p, Symbol symbol, qreal c, const QColor& colour) {
  const QPen pen(colour, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  switch (symbol) {
    case Symbol::Download:
      path.moveTo(c, c - 22);
      path.lineTo(c, c + 10);
      path.moveTo(c - 14, c - 4);
      path.lineTo(c, c + 10);
      path.lineTo(c + 14, c - 4);
      path.moveTo(c - 22, c + 12);
      path.lineTo(c - 22, c + 22);
      path.lineTo(c + 22, c + 22);
      path.lineTo(c + 22, c + 12);
      p.drawPath(path);
      break;
    case Symbol::Product:  // a parcel
      p.drawRect(QRectF(c - 22, c - 14, 44, 36));
      path.moveTo(c - 22, c - 14);
      path.lineTo(c - 12, c - 26);
      path.lineTo(c + 12, c - 26);
      path.lineTo(c + 22, c - 14);
      path.moveTo(c, c - 26);
      path.lineTo(c, c + 22);
      p.drawPath(path);
      break;
    case Symbol::App:  // a phone with a grid of apps
      p.drawRoundedRect(QRectF(c - 16, c - 26, 32, 52), 6, 6);
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 2; ++k) p.drawRect(QRectF(c - 9 + k * 11, c - 17 + r * 11, 7, 7));
      break;
    case Symbol::Service:  // a spanner
      path.moveTo(c - 18, c + 18);
      path.lineTo(c + 6, c - 6);
      p.drawPath(path);
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Turning
      // 280 degrees from 200 ends at 120, which leaves an 80 degree opening at the upper left.
      p.drawArc(QRectF(c - 2, c - 26, 28, 28), 200 * 16, 280 * 16);
      break;
  }
}

QImage roundButton(Symbol symbol, bool active) {
  const int side = 96;
  const qreal pen = 5;
  Canvas canvas(side, side);
  QPainter& p = canvas.p;
  // A pen straddles its path, so the disc is inset by half the pen: it runs from 2.5 to 93.5 and
  // the outline just reaches 0 and 96.
  const QRectF disc(pen / 2, pen / 2, side - pen, side - pen);
  if (active) {
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
  } else {
    p.setPen(QPen(kWhite, pen));
    p.setBrush(QColor(0, 0, 0, 90));
  }
  p.drawEllipse(disc);
  drawSymbol(p, symbol, side / 2.0, active ? kInk : kWhite);
  p.end();
  return canvas.image;
}

std::vector<Picture> productsPictures() {
  return {
      {"assets/navigation/download2_passive.png", [] { return roundButton(Symbol::Download, false); }},
      {"assets/navigation/download2_active.png", [] { return roundButton(Symbol::Download, true); }},
      {"assets/navigation/product_passive.png", [] { return roundButton(Symbol::Product, false); }},
      {"assets/navigation/product_active.png", [] { return roundButton(Symbol::Product, true); }},
      {"assets/navigation/app_passive.png", [] { return roundButton(Symbol::App, false); }},
      {"assets/navigation/app_active.png", [] { return roundButton(Symbol::App, true); }},
      {"assets/navigation/service_passive.png", [] { return roundButton(Symbol::Service, false); }},
      {"assets/navigation/service_active.png", [] { return roundButton(Symbol::Service, true); }},
  };
}

const PictureSet registered(productsPictures);

}  // namespace
}  // namespace look
