#pragma once

#include <memory>
#include <vector>

#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"
#include "vesto/TouchEvent.h"

class BasicView;
class PageControlForegroundSelec;
namespace controls {
class LayoutGroup;
}
namespace gestures {
class TapGesture;
}

// The photo booth's second stage: a horizontal pager of the four foreground pictures under the
// fun zone's header, with page dots. A swipe turns the page once its last step is 20 px or more,
// anything else snaps to the nearest page; every release tweens the row for 10 frames. A tap on
// a picture sends PhotoBoothEvents_CHOOSEFOREGROUND with its name.
class ForegroundSelectionComponent : public vesto::Sprite {
 public:
  static constexpr unsigned kColour = 0xEDC71A;
  static constexpr int minX = 0;
  static constexpr int maxX = 3;

  ForegroundSelectionComponent();

  // The layout pass.
  void resizeEvents();
  // Snaps from row position x to the nearest page.
  void setMoveOnX(double x, double frames);
  // One page: 1 back, -1 forward.
  void forceScrollX(int step);
  // The scroll primitive: the target page moves by -step (kept in 0..3) and the row tweens there.
  void makeScroll(int step, double frames);
  // Fits a picture into the current box, keeping its aspect.
  void sizeRatio(vesto::DisplayObject& picture);
  // Announces the current page on the stage.
  void initEvent();
  void removeEvents();

  std::shared_ptr<controls::LayoutGroup> _group;
  std::shared_ptr<BasicView> header;
  std::shared_ptr<PageControlForegroundSelec> dots;
  std::vector<std::shared_ptr<vesto::Image>> pictures;
  double imageWidth = 0, imageHeight = 0, imageGap = 0, imageOffset = 0;
  double bottomheight = 0;
  int currentIndexNavX = 0;
  int targetIndexNavX = 0;

 private:
  void onAddedToStage();
  void onTouch(vesto::TouchEvent& e);
  void onImageTap(const QString& name);

  std::vector<std::shared_ptr<gestures::TapGesture>> taps_;
};

// The pager's touch rules, for one pager at a time.
class ForegroundSelectionNav {
 public:
  ForegroundSelectionNav() = delete;

  static constexpr int swipeValue = 20;
  static inline int lastSwipeValue = 0;

  static void init(ForegroundSelectionComponent* pager);
  // One touch of the stage with its movement since its previous report, in the pager's space.
  static void onTouchStage(const vesto::Touch& touch, QPointF movement);

 private:
  static inline std::weak_ptr<core::EventDispatcher> pager_;
};
