#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>

#include "native/NativeStage.h"

namespace sim {

// The phone's screen picture: the 2D scene (while it is started and its layer visible; the
// hardware video plane while it is hidden) with the native layer over it, painted into one
// stage-sized image. It is painted again only when something that shows changed since: either
// tree (see DisplayObject::treeChanges), a filter, which scene is shown, its start or its layer's
// visibility, the video plane's picture or availability, the stage size. While the
// statistics display is on, every frame is painted (it shows the frame rate).
class FrameComposer {
 public:
  explicit FrameComposer(std::shared_ptr<native::NativeStage> nativeStage);

  // Brings the picture up to date; true when it was painted again.
  bool update();
  // Paints the picture now, changed or not.
  const QImage& repaint();
  const QImage& frame() const { return frame_; }
  // How many times the picture was painted.
  int paintCount() const { return paints_; }
  // The frame rate shown by the statistics display.
  void setFps(double fps) { fps_ = fps; }

 private:
  // Everything the picture depends on besides the trees' contents.
  struct Inputs {
    const void* scene = nullptr;
    std::uint64_t sceneChanges = 0;
    std::uint64_t nativeChanges = 0;
    std::uint64_t filterChanges = 0;
    bool sceneShown = false;
    bool planeShown = false;
    std::uint64_t planeRevision = 0;
    bool stats = false;
    QSize size;
    bool operator==(const Inputs&) const = default;
  };
  Inputs current() const;

  std::shared_ptr<native::NativeStage> native_;
  QImage frame_;
  Inputs painted_;
  bool hasPainted_ = false;
  int paints_ = 0;
  int drawCount_ = 0;
  double fps_ = 0;
};

}  // namespace sim
