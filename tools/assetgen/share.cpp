// The share screen's buttons: mail and Facebook (155 px squares, the size its first row is laid
// out for) and the save and share discs (the back button's size).
#include "Look.h"

namespace look {
namespace {

// Paints a button ground and then a mark over it, both chosen by the mark and the active flag.
// Mail and Facebook get a rounded square, the others a disc, and the mark's measures hang on that
// size. The list given to PictureSet pairs output paths with lambdas that call shareButton.
enum class Mark { Mail, Facebook, Save, Share };

QImage shareButton(Mark mark, bool active) {
  const bool square = mark == Mark::Mail || mark == Mark::Facebook;
  const int side = square ? 155 : 96;
  const qreal pen = 5;
  Canvas c(side, side);
  QPainter& p = c.p;
  const QColor ground = mark == Mark::Facebook ? QColor(0x3A, 0x58, 0x9E) : QColor(0, 0, 0, 90);
  // An active button has no outline, so its white ground stops 2.5 px short of the canvas edge,
  // where an idle one's outline reaches the edge.
  p.setPen(active ? Qt::NoPen : QPen(kWhite, pen));
  p.setBrush(active ? kWhite : ground);
  const QRectF box(pen / 2, pen / 2, side - pen, side - pen);
  if (square)
    p.drawRoundedRect(box, 22, 22);
  else
    p.drawEllipse(box);
  const QColor ink = active ? kInk : kWhite;
  const QPen line(ink, square ? 9 : 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const qreal m = side / 2.0;
  p.setBrush(Qt::NoBrush);
  p.setPen(line);
  switch (mark) {
    case Mark::Mail: {
      // With side 155 the envelope is 87 by 59 px and centred. Its middle is at 77.5, so the
      // flap's tip comes down to 83.5, just below it.
      const QRectF env(34, 48, side - 68, side - 96);
      p.drawRect(env);
      QPainterPath flap;
      flap.moveTo(env.topLeft());
      flap.lineTo(m, env.center().y() + 6);
      flap.lineTo(env.topRight());
      p.drawPath(flap);
      break;
    }
    case Mark::Facebook:
      fillTextIn(p, QRectF(40, 24, side - 80, side - 40), QStringLiteral("f"), brandFont(110, true), ink);
      break;
    case Mark::Save: {
      QPainterPath arrow;
      arrow.moveTo(m, m - 24);
      arrow.lineTo(m, m + 12);
      arrow.moveTo(m - 16, m - 4);
      arrow.lineTo(m, m + 12);
      arrow.lineTo(m + 16, m - 4);
      arrow.moveTo(m - 24, m + 24);
      arrow.lineTo(m + 24, m + 24);
      p.drawPath(arrow);
      break;
    }
    case Mark::Share: {
      // The two lines are drawn first so that the dots, 9 px in radius, cover their ends. The dots
      // are filled without a pen, which would make them larger.
      const QPointF a(m - 20, m), b(m + 18, m - 20), d(m + 18, m + 20);
      p.drawLine(a, b);
      p.drawLine(a, d);
      p.setBrush(ink);
      p.setPen(Qt::NoPen);
      for (const QPointF& dot : {a, b, d}) p.drawEllipse(dot, 9, 9);
      break;
    }
  }
  return c.image;
}

std::vector<Picture> sharePictures() {
  return {
      {"assets/navigation/shareMailpassif.png", [] { return shareButton(Mark::Mail, false); }},
      {"assets/navigation/shareMailActif.png", [] { return shareButton(Mark::Mail, true); }},
      {"assets/navigation/shareFacebookPassif.png", [] { return shareButton(Mark::Facebook, false); }},
      {"assets/navigation/shareFacebookActif.png", [] { return shareButton(Mark::Facebook, true); }},
      {"assets/navigation/download_passive.png", [] { return shareButton(Mark::Save, false); }},
      {"assets/navigation/download_active.png", [] { return shareButton(Mark::Save, true); }},
  };
}

const PictureSet registered(sharePictures);

}  // namespace
}  // namespace look
