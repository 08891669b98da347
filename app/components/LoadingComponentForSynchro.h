#pragma once

#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Quad;
class Image;
class TextField;
}  // namespace vesto

// The progress band of the start-up synchronisation: a dark band near the bottom of the screen
// with a bar that fills from its middle outward and a line of text, INITIALIZE until the first
// download reports, then SYNCHRO_PROGRESS with the current file and the number of files.
class LoadingComponentForSynchro : public vesto::Sprite {
 public:
  // The font alias of the text.
  static inline const QString FontCls = QStringLiteral("korvelHd");

  // Builds its elements when it first arrives on the stage.
  LoadingComponentForSynchro();

  // Follows the 2D layout and asks it for a layout pass.
  void initReboot();
  // Shows the progress of file current of total; ratio is clamped to 0..1, NaN shows as 0.
  void update(double ratio, double current, double total);
  // Stops following the 2D layout.
  void removeEvents();

  // Parts, exposed for tests.
  std::shared_ptr<vesto::Quad> band;
  std::shared_ptr<vesto::Image> barBackground;
  std::shared_ptr<vesto::Image> barFill;
  std::shared_ptr<vesto::TextField> text;

 private:
  void onAddedToStage();
  void layout();
  bool built_ = false;
};
