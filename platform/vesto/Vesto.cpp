/*
 * Ties a stage to a GPU layer and to the frame clock. The layer's context notice, posted to the
 * loop, runs the hook set by the constructor, which builds the root and announces it before the
 * layer tells its own listeners. Frames reach the stage only between start() and stop().
 */
#include "vesto/Vesto.h"

#include <algorithm>
#include <vector>

#include "core/FrameHub.h"
#include "core/Loop.h"

namespace vesto {

namespace {
// Live instances, oldest first.
std::vector<Vesto*>& live() {
  static std::vector<Vesto*> v;
  return v;
}
}  // namespace

Vesto::Vesto(RootFactory rootFactory, GpuLayer& layer, QRectF viewport)
    : rootFactory_(std::move(rootFactory)),
      layer_(layer),
      viewport_(viewport),
      stage_(std::make_shared<Stage>(viewport.width(), viewport.height())) {
  live().push_back(this);
  // The hook holds this instance weakly: a layer that outlives it calls nothing.
  layer_.frameworkHook_ = [this, token = lifeToken()] {
    if (!token.expired()) onContextCreated();
  };
  core::FrameHub::get().subscribe(this, [this](double passed) {
    if (started_) advanceTime(passed);
  });
  if (layer_.hasContext())
    core::Loop::post([this] { onContextCreated(); }, this);
  else
    layer_.requestContext();
}

Vesto::~Vesto() {
  core::FrameHub::get().unsubscribe(this);
  std::erase(live(), this);
}

void Vesto::start() { started_ = true; }

void Vesto::stop() { started_ = false; }

void Vesto::advanceTime(double passedSeconds) {
  // A listener may let go of this instance during the frame; the copy keeps the stage alive until
  // the call returns.
  auto hold = stage_;
  hold->advanceTime(passedSeconds);
}

Vesto* Vesto::current() { return live().empty() ? nullptr : live().back(); }

void Vesto::onContextCreated() {
  // A factory that returned null leaves root_ empty, so a later notice tries again.
  if (root_ || !rootFactory_) return;
  DisplayObjectPtr root = rootFactory_();
  if (!root) return;
  root_ = root;
  stage_->addChildAt(root, 0);
  dispatchEventWith(ROOT_CREATED);
}

void GpuLayer::requestContext() {
  if (requested_ || hasContext_) return;
  requested_ = true;
  core::Loop::post([this] { notifyContextCreated(); }, this);
}

void GpuLayer::notifyContextCreated() {
  if (hasContext_) return;
  // Set before the hook and listeners run, so a nested call returns at once.
  hasContext_ = true;
  auto hold = weak_from_this().lock();
  if (frameworkHook_) {
    // Runs a copy, because the hook may lead to frameworkHook_ being assigned anew while it
    // executes.
    const auto hook = frameworkHook_;
    hook();
  }
  dispatchEventWith(CONTEXT3D_CREATE);
}

}  // namespace vesto
