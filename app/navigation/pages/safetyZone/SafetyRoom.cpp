/*
 * Turns the stage size, the orientation and the bounds of a page's header into limits, and fits
 * pictures into boxes cut from them. Nothing is cached, so a layout has to ask for the room again
 * after each change of stage or header. fitScale() finds a scale and place() applies it, while
 * sideBySide() works out one scale for two pictures and moves both through place().
 */
#include "navigation/pages/safetyZone/SafetyRoom.h"

#include <algorithm>

#include "BasicView.h"
#include "ColorHeader.h"
#include "globalvars/GlobalVars.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/AssetManager.h"
#include "vesto/Texture.h"

namespace {

// The menu's arrows keep their pictures' aspect; the side arrows are taller than wide.
double aspectOf(const char* arrow, double fallback) {
  const auto& nav = GlobalVars::ASSETS_MANAGER_NAVIGATION;
  const auto texture = nav ? nav->getTexture(arrow) : nullptr;
  // Height per unit of width: an arrow picture 40 wide and 60 high gives 1.5. The width check also
  // keeps the division away from zero.
  return texture && texture->width() > 0 ? texture->height() / texture->width() : fallback;
}

}  // namespace

SafetyRoom SafetyRoom::of(const BasicView& page) {
  const double W = SizeUI_Vesto::StageXMax, H = SizeUI_Vesto::StageYMax;
  const double arrow = 0.12 * std::min(W, H), margin = 10;
  const double sideHeight = arrow * aspectOf("arrowL", 1), downHeight = arrow * aspectOf("arrowD", 1);
  // The row of category dots under the down arrow is some 100 px wide.
  const double middle = std::max(arrow / 2, 50.0) + gap;
  const bool landscape = GlobalVars::deviceOrientation == "LANDSCAPE";
  SafetyRoom r;
  r.top = (page.header ? page.header->getBounds(&page).bottom() : 0) + gap;
  r.bottom = H - margin - downHeight - gap;
  r.left = margin + arrow + gap;
  r.right = W - r.left;
  const double bandMiddle = H / 2 + (landscape ? sideHeight : 0);
  r.bandTop = bandMiddle - sideHeight / 2 - gap;
  r.bandBottom = bandMiddle + sideHeight / 2 + gap;
  r.middleLeft = W / 2 - middle;
  r.middleRight = W / 2 + middle;
  return r;
}

void SafetyRoom::place(vesto::DisplayObject& obj, double scale, const QRectF& box, double ax, double ay) {
  obj.setScaleX(scale);
  obj.setScaleY(scale);
  // Measured after scaling and in the parent's coordinates, so the shift below is right wherever
  // obj has its pivot.
  const QRectF now = obj.getBounds(obj.parent());
  obj.setX(obj.x() + box.left() + (box.width() - now.width()) * ax - now.left());
  obj.setY(obj.y() + box.top() + (box.height() - now.height()) * ay - now.top());
}

double SafetyRoom::fitScale(const vesto::Image& img, double width, double height) {
  const auto& t = img.texture();
  if (!t || t->width() <= 0 || t->height() <= 0) return 0;
  // The tighter side decides: a 200 by 100 picture in 300 by 120 gets min(1.5, 1.2) = 1.2. A box
  // of negative size gives 0.
  return std::max(0.0, std::min(width / t->width(), height / t->height()));
}

void SafetyRoom::sideBySide(vesto::Image& first, vesto::Image& second, const QRectF& box) {
  if (!first.texture() || !second.texture()) return;
  const double width = first.texture()->width() + second.texture()->width();
  const double height = std::max(first.texture()->height(), second.texture()->height());
  if (width <= 0 || height <= 0) return;
  // The gap does not scale, so it comes off the width first: pictures 200 and 300 wide in a box
  // 510 wide get (510 - 10) / 500 = 1.
  const double scale = std::max(0.0, std::min((box.width() - gap) / width, box.height() / height));
  const double used = scale * width + gap;
  const double left = box.left() + (box.width() - used) / 2;
  const double firstWidth = scale * first.texture()->width();
  place(first, scale, QRectF(left, box.top(), firstWidth, box.height()), 0, 0.5);
  place(second, scale, QRectF(left + firstWidth + gap, box.top(), used - firstWidth - gap, box.height()), 0, 0.5);
}
