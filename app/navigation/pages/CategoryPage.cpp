/*
 * Gives the category pages their common building blocks. Texts and pictures come from global
 * managers, with the key or an image without texture as fallback when the manager is absent. Taps
 * are checked against the state NavTouch keeps, and events go out through the stage.
 */
#include "navigation/pages/CategoryPage.h"

#include "events/NavEvents.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"
#include "navigation/NavTouch.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Stage.h"

// text() has to be static: it supplies the base class's arguments, before the object is
// constructed.
CategoryPage::CategoryPage(const QString& titleKey, const QString& subtitleKey, unsigned color)
    : BasicView(text(titleKey), text(subtitleKey), color, false) {}

QString CategoryPage::text(const QString& key) {
  return GlobalVars::locales ? GlobalVars::locales->getString("bundleName", key) : key;
}

std::shared_ptr<vesto::Image> CategoryPage::picture(const QString& textureName, double fx, double fy) {
  auto t =
      GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture(textureName) : nullptr;
  auto img = std::make_shared<vesto::Image>(t);
  img->setName(textureName);
  // The pivot is a length, not a fraction: 0.5 of a 200 px wide picture gives 100.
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
  // The vertical offset is the label's height plus 5 % of the stage height: 60 px on a 1000 px
  // stage gives -110.
  if (GlobalVars::deviceOrientation == "LANDSCAPE")
    sizer.getPosition("DL", label.get(), 0.25 * W(), -label->height() - 0.05 * H());
  else
    sizer.getPosition("Dcenter", label.get(), 0, -label->height() - 0.05 * H());
}

// NavTouch sets turnedPage only when it handles the release, so the check in the listener depends
// on that happening before the gesture reports its tap.
void CategoryPage::onTap(std::function<void()> fn, vesto::DisplayObject* target) {
  auto tap = gestures::TapGesture::create(target ? target : this, this);
  tap->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, "tap", [fn](core::Event&) {
    // The tap's slop lets a finger wander a little; a touch that still turned the page or
    // stopped its slide was a swipe.
    if (NavTouch::touchMayTap()) fn();
  });
}

void CategoryPage::sendOnStage(const std::string& type) {
  // A page that is off the stage sends nothing.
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
