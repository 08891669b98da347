#pragma once

#include <memory>

#include "IScreen.h"
#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Quad;
class Image;
class TextField;
}  // namespace vesto
class LoadEvents;

// The loading overlay: a dark band near the bottom with a progress bar and the text
// APP_LOADING over an invisible full-screen shield that keeps touches from the screen below.
// It follows the LoadEvents on the 2D stage: shows at a begin, moves its bar with the progress,
// hides at the finish.
class LoadingComponent : public vesto::Sprite, public IScreen {
 public:
  LoadingComponent();

  // Follows the 2D layout and the stage's load events (repeated calls are harmless), then lays
  // itself out.
  void initReboot() override;
  // Stops following the 2D layout; the load listeners stay.
  void removeEvents() override;
  // Ends the display as a finished load does.
  void kill();

  // Parts, exposed for tests.
  std::shared_ptr<vesto::Quad> shield;
  std::shared_ptr<vesto::Quad> band;
  std::shared_ptr<vesto::Image> barTrack;
  std::shared_ptr<vesto::Image> bar;
  std::shared_ptr<vesto::TextField> text;

 private:
  void onAddedToStage();
  void layout();
  void onBegin();
  void onUpdate(LoadEvents& e);
  void onFinished();
  void begin();
  void finish();
  static QString catalogueText();
  bool built_ = false;
};
