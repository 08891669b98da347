#pragma once

#include <QString>
#include <memory>

#include "IScreen.h"
#include "vesto/DisplayObjectContainer.h"

class BasicView;
class PictureButton;
namespace vesto {
class FrameClip;
class Image;
class ParticleSystem;
class TouchEvent;
}  // namespace vesto

// The stroke game: the user strokes Pokko. While the finger keeps moving a counter rises by one
// a frame, otherwise it falls by one a frame; the counter picks Pokko's picture and fills the
// bar, and at its top the reward video plays. The game runs the app at 25 frames a second (the
// screen manager restores the default when it closes) and closes itself when the app comes
// back from the background. A new instance every time it opens.
class StrokePokko : public vesto::Sprite, public IScreen {
 public:
  StrokePokko();
  ~StrokePokko() override;

  // Drops every listener, stops and drops the particles, the header's listeners and the hand.
  void removeEvents() override;

  // The picture of counter value n: "HUGtime_000" and n with no zeros added.
  static QString pictureName(int n);

  static constexpr int this_fps = 25;
  static constexpr int pictureMin = 0;
  static constexpr int pictureMax = 67;
  static constexpr int moveValueMin = 3;
  // The installed reward video, relative to the installation folder.
  static inline const QString REWARD_VIDEO = QStringLiteral("assets/strokePokko/lickScreen.mp4");

  double strokeValue = 0;
  int moveValue = 0;
  bool moveBoolean = false;
  bool touchEndBoolean = false;
  // Whether the idle clip is running.
  bool isPlaying = false;

  std::shared_ptr<BasicView> header;
  std::shared_ptr<vesto::FrameClip> pokko;
  std::shared_ptr<vesto::Sprite> bar;
  std::shared_ptr<vesto::Image> barBackground;
  std::shared_ptr<vesto::Image> barFill;
  std::shared_ptr<vesto::FrameClip> hand;
  std::shared_ptr<PictureButton> backButton;
  std::shared_ptr<vesto::ParticleSystem> particles;

  // Whether the per-frame handler runs.
  bool counting() const { return counting_; }

 private:
  void onAddedToStage();
  void build();
  void resizeEvents();
  void onTouch(vesto::TouchEvent& e);
  void onFrame();
  void onBackTap();
  void onActivate();
  void startCounting();
  void stopCounting();
  void startIdle();
  void stopIdle();
  void showValue(int n);
  void setBar(double value);
  void showHand(bool on);

  std::weak_ptr<core::EventDispatcher> stage_;  // the 2D stage, once on it
  bool built_ = false;
  bool counting_ = false;
};
