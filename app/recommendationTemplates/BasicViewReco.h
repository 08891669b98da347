#pragma once

#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

class ColorHeaderReco;
class PictureButton;
namespace vesto {
class Image;
class Quad;
class TextField;
}  // namespace vesto

// The body of a recommendation screen, in one of two layouts chosen by the launch kind:
// - drive ("DRIVE"): the drive-coloured header with title and subtitle, the record's picture
//   and the fixed claim, no controls;
// - list (any other): the grey header with the description and header picture, a back button
//   and, when asked for, a get button that runs the enclosing screen's get action.
// Both layouts are built; exactly one is visible.
class BasicViewReco : public vesto::Sprite {
 public:
  // Ids of -1, or that name no media record, show no picture.
  BasicViewReco(const QString& title, const QString& subtitle, const QString& description, const QString& launchType,
                int iconId = -1, int headerFileId = -1, int mediaId = -1, bool showGetButton = false);
  ~BasicViewReco() override;

  // The layout pass: runs on the stage's resize event and from the screen's re-layout.
  void onResize(core::Event* e = nullptr);
  // Drops the stage resize listener and the buttons' taps, and both headers' listeners.
  void removeEvents();

  // True when the drive layout is the visible one.
  bool isDriveLayout() const { return drive_; }

  std::shared_ptr<vesto::Quad> background;
  std::shared_ptr<vesto::Image> logo;
  std::shared_ptr<vesto::Sprite> listLayout;
  std::shared_ptr<ColorHeaderReco> header;
  std::shared_ptr<PictureButton> backButton;
  std::shared_ptr<PictureButton> getButton;
  std::shared_ptr<vesto::Sprite> driveLayout;
  std::shared_ptr<ColorHeaderReco> specialHeader;
  std::shared_ptr<vesto::Image> media;
  std::shared_ptr<vesto::TextField> claim;

 private:
  void onAddedToStage();
  void layoutButton(PictureButton& button);
  bool drive_;
  bool built_ = false;
  vesto::Stage* stage_ = nullptr;
};
