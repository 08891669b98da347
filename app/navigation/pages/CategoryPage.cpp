/*
 * Supplies category pages with their catalogue texts, pictures, invitation label, tap handling and
 * stage events. makeLabel() has to come before layoutLabel(), which does nothing without a label.
 * Each layout reads the arrows and labelKeepouts() afresh, then tries font sizes from large to
 * small against them. A recognised tap runs the page's function only if NavTouch accepts the
 * touch, and events go out through the stage, so a page that is off it sends none.
 */
#include "navigation/pages/CategoryPage.h"

#include <algorithm>

#include "events/NavEvents.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"
#include "navigation/ArrowControl.h"
#include "navigation/NavTouch.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Stage.h"
#include "vesto/Texture.h"

namespace {

// Whether any pixel of img that shows lies under box, given in space. The pages are drawn on
// black: a pixel shows by the light it adds (its premultiplied colour), so a picture's soft black
// shadow does not count.
bool inkUnder(const vesto::Image& img, const QRectF& box, const vesto::DisplayObject* space) {
  const auto& t = img.texture();
  if (!t || !img.visible()) return false;
  bool invertible = false;
  // The box is carried back into the picture's own pixels, rounded outwards and clipped to the
  // image, so only pixels around the label are read. A transform without an inverse, such as a
  // scale of zero, counts as showing nothing.
  const QTransform toPicture = img.transformTo(space).inverted(&invertible);
  if (!invertible) return false;
  const QImage& px = t->pixels();
  const QRect area = toPicture.mapRect(box).toAlignedRect() & px.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(px.constScanLine(y));
    // The strongest channel decides: (0, 33, 0) shows, (32, 32, 32) does not.
    for (int x = area.left(); x <= area.right(); ++x)
      if (std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) > 32) return true;
  }
  return false;
}

// Rectangles that only touch along an edge do not overlap, since their shared area has no width or
// no height.
bool overlaps(const QRectF& a, const QRectF& b) {
  const QRectF both = a.intersected(b);
  return both.width() > 0 && both.height() > 0;
}

}  // namespace

CategoryPage::CategoryPage(const QString& titleKey, const QString& subtitleKey, unsigned color)
    : BasicView(text(titleKey), text(subtitleKey), color, false) {}

QString CategoryPage::text(const QString& key) {
  // Without a locale manager the key itself is the text.
  return GlobalVars::locales ? GlobalVars::locales->getString("bundleName", key) : key;
}

std::shared_ptr<vesto::Image> CategoryPage::picture(const QString& textureName, double fx, double fy) {
  auto t =
      GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture(textureName) : nullptr;
  auto img = std::make_shared<vesto::Image>(t);
  img->setName(textureName);
  img->setPivotX(img->width() * fx);
  img->setPivotY(img->height() * fy);
  return img;
}

void CategoryPage::makeLabel(const QString& key, bool touchable) {
  label = std::make_shared<KorvelCustomButton>(text(key));
  label->setPivotX(label->width() / 2);
  label->setPivotY(label->height() / 2);
  label->setTouchable(touchable);
}

void CategoryPage::layoutLabel() {
  if (!label) return;
  auto& sizer = SizeUI_Vesto::getInstance();
  const bool landscape = GlobalVars::deviceOrientation == "LANDSCAPE";
  std::vector<QRectF> arrowPlaces;
  using A = ArrowControl::Arrow;
  for (const auto& [shown, which] : {std::pair{arrows.left, A::Left}, std::pair{arrows.right, A::Right},
                                     std::pair{arrows.up, A::Up}, std::pair{arrows.down, A::Down}})
    if (shown) arrowPlaces.push_back(ArrowControl::placeOf(which));
  const std::vector<Keepout> keepouts = labelKeepouts();

  // The pivot is renewed on each try because the label's width and height can change with its text
  // size.
  auto place = [&] {
    label->setPivotX(label->width() / 2);
    label->setPivotY(label->height() / 2);
    if (landscape) {
      sizer.getPosition("DL", label.get(), 0.25 * W(), -label->height() - 0.05 * H());
    } else {
      sizer.getPosition("Dcenter", label.get(), 0, -label->height() - 0.05 * H());
      // Centred above the down arrow, the label clears it only by standing higher.
      if (arrows.down) {
        // The pivot makes y the label's centre: with the arrow's top at 900 the limit is 896, so a
        // label 40 high stands no lower than 876.
        const double top = ArrowControl::placeOf(A::Down).top() - labelGap;
        if (label->y() + label->height() / 2 > top) label->setY(top - label->height() / 2);
      }
    }
  };
  auto fits = [&] {
    const QRectF box = label->getBounds(this);
    const QRectF room = box.adjusted(-labelGap, -labelGap, labelGap, labelGap);
    if (!QRectF(0, 0, W(), H()).contains(room)) return false;
    if (!label->textInsideFrame(2)) return false;
    for (const QRectF& a : arrowPlaces)
      if (overlaps(room, a)) return false;
    for (const Keepout& k : keepouts) {
      // A part that is hidden or is not a direct child of the page takes no room.
      if (!k.part || !k.part->visible() || k.part->parent() != this) continue;
      const auto* img = dynamic_cast<const vesto::Image*>(k.part);
      // A picture's pixels may come up to the label's frame; other parts keep the gap.
      if (k.byInk && img ? inkUnder(*img, box, this) : overlaps(room, k.part->getBounds(this))) return false;
    }
    return true;
  };
  // Starts again from the largest size on every call, so a label made small by one layout can grow
  // in the next. Size 14 is kept without testing the fit, which ends the loop after at most 15
  // tries.
  for (double size = labelTextSize;; --size) {
    label->setTextSize(size);
    place();
    if (size <= labelMinTextSize || fits()) break;
  }
}

void CategoryPage::onTap(std::function<void()> fn, vesto::DisplayObject* target) {
  auto tap = gestures::TapGesture::create(target ? target : this, this);
  tap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, "tap", [fn](core::Event&) {
    // The tap's slop lets a finger wander a little; a touch that still turned the page or
    // stopped its slide was a swipe.
    if (NavTouch::touchMayTap()) fn();
  });
}

void CategoryPage::sendOnStage(const std::string& type) {
  if (vesto::Stage* st = stage()) {
    NavEvents e(type);
    st->dispatchEvent(e);
  }
}

void CategoryPage::keepRatio(vesto::DisplayObject* obj, double f) {
  SizeUI_Vesto::getInstance().getSizeAbs(obj, f, f, "keepRatio");
}

double CategoryPage::W() { return SizeUI_Vesto::StageXMax; }

double CategoryPage::H() { return SizeUI_Vesto::StageYMax; }
