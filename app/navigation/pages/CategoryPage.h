#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BasicView.h"
#include "button/KorvelCustomButton.h"
#include "vesto/Image.h"

// What the menu's category pages share: their catalogue texts, pictures from the navigation
// assets, the invitation label near the bottom, and a tap on the whole page that counts unless
// the touch turned the page or stopped a slide.
class CategoryPage : public BasicView {
 public:
  // The header shows the texts of titleKey and subtitleKey; the page builds as soon as it is on
  // the stage.
  CategoryPage(const QString& titleKey, const QString& subtitleKey, unsigned color);

  // The catalogue text of key in the current language.
  static QString text(const QString& key);

  // The invitation label ("TAP TO START!", "SWIPE TO BEGIN!", ...).
  std::shared_ptr<KorvelCustomButton> label;

  // The menu's edge arrows that show while this page is the current one; the grid sets them
  // when it makes the page. The label keeps clear of them.
  struct Arrows {
    bool left = true, right = true, up = true, down = true;
  } arrows;

  // The label's largest and smallest font sizes, and the room it keeps from the stage's edges,
  // the arrows and the page's own parts.
  static constexpr double labelTextSize = 28, labelMinTextSize = 14, labelGap = 4;

 protected:
  // A picture of the navigation assets with its pivot at (fx, fy) of its size.
  static std::shared_ptr<vesto::Image> picture(const QString& textureName, double fx = 0.5, double fy = 0.5);
  // Makes the label with the text of key.
  void makeLabel(const QString& key, bool touchable = true);
  // Places the label: centred near the bottom in portrait, a quarter in from the left in
  // landscape. Where it does not fit there, inside the stage, with its text inside its frame and
  // clear of the arrows and of labelKeepouts(), its text is made smaller until it does; in
  // portrait it rises above the down arrow, which no width clears.
  void layoutLabel();
  // What the label keeps clear of on this page: a part's bounds, or only the visible pixels of a
  // picture (a mascot's transparent margins may lie under the label).
  struct Keepout {
    const vesto::DisplayObject* part;
    bool byInk;
  };
  virtual std::vector<Keepout> labelKeepouts() const { return {}; }
  // Runs fn when target (the page when null) is tapped by a touch that neither turned the page
  // nor stopped a slide.
  void onTap(std::function<void()> fn, vesto::DisplayObject* target = nullptr);
  // Sends a new NavEvents of type on the 2D stage.
  void sendOnStage(const std::string& type);
  // Sizes obj to f times the stage's shorter side, keeping its aspect.
  static void keepRatio(vesto::DisplayObject* obj, double f);
  // Stage width and height.
  static double W();
  static double H();
};
