#include "sim/FrameComposer.h"

#include <QPainter>

#include "vesto/Filter.h"
#include "vesto/Renderer.h"
#include "vesto/Vesto.h"

namespace sim {

FrameComposer::FrameComposer(std::shared_ptr<native::NativeStage> nativeStage) : native_(std::move(nativeStage)) {}

FrameComposer::Inputs FrameComposer::current() const {
  Inputs in;
  vesto::Vesto* v = vesto::Vesto::current();
  in.sceneShown = v && v->isStarted() && v->layer().visible();
  if (in.sceneShown) {
    in.scene = &v->stage();
    in.sceneChanges = v->stage().treeChanges();
    in.stats = v->showStats();
  }
  // The plane lies beneath both layers; the opaque 2D layer covers it while it shows.
  in.planeShown = !in.sceneShown && native_->videoPlaneAvailable();
  if (in.planeShown) in.planeRevision = native_->videoPlane().revision();
  in.nativeChanges = native_->treeChanges();
  in.filterChanges = vesto::Filter::changesOfAll();
  in.size = QSize(static_cast<int>(native_->stageWidth()), static_cast<int>(native_->stageHeight()));
  return in;
}

bool FrameComposer::update() {
  const Inputs in = current();
  if (hasPainted_ && in == painted_ && !in.stats) return false;
  repaint();
  return true;
}

const QImage& FrameComposer::repaint() {
  // Read before painting: painting never changes a tree, and a change made while it paints
  // (there is none on this loop) would still count as unpainted.
  painted_ = current();
  hasPainted_ = true;
  ++paints_;
  // The window may still hold the last picture: paint a new one rather than copy it first.
  if (!frame_.isDetached()) frame_ = QImage();
  vesto::Vesto* v = vesto::Vesto::current();
  if (painted_.sceneShown) {
    vesto::Renderer::render(v->stage(), frame_, painted_.size, true, &drawCount_);
  } else if (painted_.planeShown) {
    if (frame_.size() != painted_.size || frame_.format() != QImage::Format_ARGB32_Premultiplied)
      frame_ = QImage(painted_.size, QImage::Format_ARGB32_Premultiplied);
    frame_.fill(0xFF000000u | (native_->color() & 0xFFFFFF));
    if (!frame_.isNull()) {
      QPainter painter(&frame_);
      native_->videoPlane().paint(painter);
    }
  }
  vesto::Renderer::render(*native_, frame_, painted_.size, !painted_.sceneShown && !painted_.planeShown);
  if (painted_.stats) vesto::Renderer::renderStats(frame_, fps_, drawCount_);
  return frame_;
}

}  // namespace sim
