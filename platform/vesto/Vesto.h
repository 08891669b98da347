#pragma once

#include <QRectF>
#include <functional>
#include <memory>

#include "core/EventDispatcher.h"
#include "vesto/Stage.h"

namespace vesto {

class GpuLayer;

// One instance of the 2D scene framework: a stage, a root created when the GPU context
// exists, frames and rendering that start and stop. Frames come from core::FrameHub.
class Vesto : public core::EventDispatcher {
 public:
  // Dispatched on the instance once its root exists, before the layer's CONTEXT3D_CREATE.
  static inline const std::string ROOT_CREATED = "rootCreated";

  using RootFactory = std::function<DisplayObjectPtr()>;

  // The root is created by rootFactory when layer reports its context, and added as the
  // stage's first child; the stage has the viewport's size. Asks layer for its context; on a
  // layer that has it already, the root follows on a later loop turn.
  Vesto(RootFactory rootFactory, GpuLayer& layer, QRectF viewport);
  ~Vesto() override;

  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
  DisplayObjectPtr root() const { return root_; }
  GpuLayer& layer() { return layer_; }

  // Frames (ENTER_FRAME on the stage) and rendering run only while started.
  void start();
  void stop();
  bool isStarted() const { return started_; }

  const QRectF& viewport() const { return viewport_; }
  void setViewport(const QRectF& r) { viewport_ = r; }

  // One frame: ENTER_FRAME on the stage's listeners; the host renders afterwards.
  void advanceTime(double passedSeconds);

  bool showStats() const { return showStats_; }
  void setShowStats(bool s) { showStats_ = s; }
  bool multitouch() const { return multitouch_; }
  void setMultitouch(bool m) { multitouch_ = m; }
  bool handleLostContext() const { return handleLostContext_; }
  void setHandleLostContext(bool h) { handleLostContext_ = h; }
  // The most recently created instance that is still alive (the app's one 2D scene), or
  // nullptr.
  static Vesto* current();

 private:
  void onContextCreated();

  RootFactory rootFactory_;
  GpuLayer& layer_;
  QRectF viewport_;
  std::shared_ptr<Stage> stage_;
  DisplayObjectPtr root_;
  bool started_ = false;
  bool showStats_ = false;
  bool multitouch_ = false;
  bool handleLostContext_ = false;
};

// The GPU layer the 2D scene draws into. The host reports "context created" once,
// asynchronously; the framework builds its root first, then listeners of CONTEXT3D_CREATE run.
class GpuLayer : public core::EventDispatcher {
 public:
  static inline const std::string CONTEXT3D_CREATE = "context3DCreate";

  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  bool hasContext() const { return hasContext_; }
  // Asks for a context: the notice is posted for a later loop turn, once; asking again, or
  // after the notice, changes nothing.
  void requestContext();
  // Called on the loop by requestContext's posted task (or directly by a test). Only the first
  // call counts: the framework's hook runs (the root is created and on the stage), then
  // CONTEXT3D_CREATE is dispatched on the layer.
  void notifyContextCreated();

 private:
  friend class Vesto;
  std::function<void()> frameworkHook_;
  bool visible_ = true;
  bool hasContext_ = false;
  bool requested_ = false;
};

}  // namespace vesto
