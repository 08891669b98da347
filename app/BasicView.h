#pragma once

#include <QString>
#include <memory>

#include "IScreen.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/Image.h"

class ColorHeader;
namespace vesto {
class Quad;
class Stage;
}  // namespace vesto

// Base of the screens and menu pages: the logo at the top left, below it the coloured header
// with title and subtitle, and an invisible full-screen background that gives the view a hit
// area as large as the stage. Subclasses fill the hooks.
class BasicView : public vesto::Sprite, public IScreen {
 public:
  BasicView(const QString& title = "", const QString& subTitle = "", unsigned color = 0, bool needLoad = true);
  ~BasicView() override;

  // Life-cycle steps: arrival on the stage, start (build once, then lay out), layout pass.
  virtual void onAddedToStage(core::Event* e = nullptr);
  virtual void start(core::Event* e = nullptr);
  virtual void onResize(core::Event* e = nullptr);
  // Drops the wait for the stage, the stage resize listener and a pending wait for assets.
  void removeEvents() override;

  QString _title;
  QString _subTitle;
  unsigned _color;
  bool _needLoad;
  std::shared_ptr<vesto::Image> logo;
  std::shared_ptr<ColorHeader> header;
  bool addedToStage = false;
  vesto::Stage* _stage = nullptr;

 protected:
  // Creates the screen's own objects; once, before the base elements are added.
  virtual void initSpecificElement() {}
  // Adds the screen's own objects; once, after background, header and logo.
  virtual void addSpecificElement() {}
  // Lay the screen out; at every layout pass.
  virtual void portraitHandler() {}
  virtual void landscapeHandler() {}

 private:
  void build();
  std::shared_ptr<vesto::Quad> background_;
  bool built_ = false;
};
