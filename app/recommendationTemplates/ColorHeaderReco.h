#pragma once

#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace controls {
class ScrollText;
}
namespace gestures {
class TapGesture;
}
namespace vesto {
class Image;
class Quad;
class Shape;
class TextField;
}  // namespace vesto

// The framed text block at the top of a recommendation: an open outline in the launch kind's
// colour, the title, "> " + the subtitle with an optional icon before it, the description in a
// scroller, and an optional header picture. A tap on the header picture switches it between its
// place beside or below the texts and a full view over a black ground, and makes everything on
// the stage lay itself out again (the stage's resize event).
//
// It lays itself out in the coordinates of the recommendation body that holds it, reading the
// body's back-button height and its own y in the body as they stand (the body's second pass
// settles both).
class ColorHeaderReco : public vesto::Sprite {
 public:
  // The gap between the text rows (and between icon and subtitle), and the space below the
  // description and around the header picture.
  static constexpr double interTextMargin = 10;
  static constexpr double margin = 30;
  // The header-picture id that stands for no picture.
  static constexpr int NO_HEADER_PICTURE = 66;

  // A null description has no description area; an empty one an empty area. Ids that name no
  // media record, or whose picture is not loaded, show nothing.
  ColorHeaderReco(const QString& title = "", const QString& subtitle = "", const QString& description = QString(),
                  unsigned color = 0xFFFFFF, int iconId = -1, int headerFileId = -1);
  ~ColorHeaderReco() override;

  // Lays the header out; the first pass also adds the parts. Runs when the header arrives on
  // the stage and from the body's layout.
  void onResize(core::Event* e = nullptr);
  // Drops the arrival listener and the header picture's tap.
  void removeEvents();

  // Line width of the frame: 14 x SCALEX when the header is created.
  const double thickness;

  std::shared_ptr<vesto::Shape> frame;
  std::shared_ptr<vesto::TextField> title_textfield;
  std::shared_ptr<vesto::TextField> subtitle_textfield;
  // The description area and its text (null without a description).
  std::shared_ptr<controls::ScrollText> descriptionArea;
  vesto::TextField* description_textfield = nullptr;
  std::shared_ptr<vesto::Image> iconMedia;
  std::shared_ptr<vesto::Quad> blackBackground;
  std::shared_ptr<vesto::Image> headerMedia;
  // True while the header picture is shown in full view.
  bool fullView = false;

  // Flips the full view (the header picture's tap).
  void toggleFullView();

 private:
  void addParts();
  void layoutHeaderPicture(double W, double H, double y0, double B, bool portrait);
  unsigned color_;
  bool partsAdded_ = false;
  std::shared_ptr<gestures::TapGesture> tap_;
};
