#pragma once

#include <optional>
#include <vector>

#include "vesto/DisplayObject.h"

namespace vesto {

// A display object with children, drawn in order (the last child on top).
class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer() = default;
  ~DisplayObjectContainer() override;

  // Adds child on top; a child already in this container moves to the top. Returns the child,
  // or nullptr when it cannot be added (null, this container itself, or one of its ancestors).
  DisplayObjectPtr addChild(DisplayObjectPtr child);
  // Adds child at index (clamped to 0..numChildren); moves it when it is already a child here.
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  // Removes child when it is a child here; with dispose also disposes it.
  DisplayObjectPtr removeChild(const DisplayObject* child, bool dispose = false);
  DisplayObjectPtr removeChildAt(int index, bool dispose = false);
  void removeChildren(bool dispose = false);
  DisplayObjectPtr getChildAt(int index) const;
  DisplayObjectPtr getChildByName(const QString& name) const;
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(const DisplayObject* child, int index);
  int numChildren() const { return static_cast<int>(children_.size()); }
  // True when child is this container or lies anywhere below it.
  bool contains(const DisplayObject* child) const;
  const std::vector<DisplayObjectPtr>& children() const { return children_; }

  // An optional clip rectangle in this container's space; hit tests and drawing stay inside it.
  const std::optional<QRectF>& clipRect() const { return clipRect_; }
  void setClipRect(std::optional<QRectF> r);

  // The children's bounds, cut by the clip rectangle when there is one.
  QRectF boundsWith(const QTransform& m) const override;
  DisplayObject* hitTest(QPointF localPoint) override;
  // Draws the children in order. A child that is scaled or turned on the target, or carries a
  // filter, is drawn into a picture of its own that is reused while neither it nor its subtree
  // changes (one that changed since the last frame is drawn directly).
  void render(RenderContext& ctx) override;
  void dispose() override;

  // Dispatches ev on every object of this subtree that listens for its type (ENTER_FRAME).
  // An object that an earlier listener took out of the subtree is skipped.
  void broadcastEvent(core::Event& ev);

  // Draws object as a child of a parent whose transform, alpha and blend mode ctx holds: its own
  // transform, alpha, blend mode and filter applied (off-screen rendering of a subtree).
  static void renderObject(DisplayObject& object, RenderContext& ctx);

 private:
  // Draws child from its cached picture (building it when due); false when the child is to be
  // drawn directly this frame.
  static bool drawCached(DisplayObject& child, RenderContext& ctx);
  void renderChildren(RenderContext& ctx);
  std::vector<DisplayObjectPtr> children_;
  std::optional<QRectF> clipRect_;
};

// The plain container of the 2D scene.
using Sprite = DisplayObjectContainer;

}  // namespace vesto
