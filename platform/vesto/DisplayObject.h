#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"

class QPainter;

namespace vesto {

class DisplayObjectContainer;
class Stage;
class Filter;
struct RenderContext;
struct RenderCache;

enum class BlendMode { Normal, Screen, None };

// A node of the display tree. Held by std::shared_ptr; a parent holds its children and a child
// knows its parent by a plain back-pointer. Events bubble from a node through its parents.
class DisplayObject : public core::EventDispatcher {
 public:
  static inline const std::string ADDED = "added";
  static inline const std::string ADDED_TO_STAGE = "addedToStage";
  static inline const std::string REMOVED = "removed";
  static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
  static inline const std::string ENTER_FRAME = "enterFrame";
  static inline const std::string CLOSE = "close";
  static inline const std::string COMPLETE = "complete";
  static inline const std::string CHANGE = "change";

  DisplayObject();
  ~DisplayObject() override;

  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v) { assign(x_, v); }
  void setY(double v) { assign(y_, v); }
  void setPosition(double x, double y) {
    assign(x_, x);
    assign(y_, y);
  }
  double pivotX() const { return pivotX_; }
  double pivotY() const { return pivotY_; }
  void setPivotX(double v) { assign(pivotX_, v); }
  void setPivotY(double v) { assign(pivotY_, v); }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double v) { assign(scaleX_, v); }
  void setScaleY(double v) { assign(scaleY_, v); }
  void setScale(double v) {
    assign(scaleX_, v);
    assign(scaleY_, v);
  }
  // Radians, normalised to -pi..pi.
  double rotation() const { return rotation_; }
  void setRotation(double radians);
  double alpha() const { return alpha_; }
  void setAlpha(double v);
  bool visible() const { return visible_; }
  void setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    markChanged();
  }
  bool touchable() const { return touchable_; }
  void setTouchable(bool v) { touchable_ = v; }
  const QString& name() const { return name_; }
  void setName(const QString& n) { name_ = n; }
  BlendMode blendMode() const { return blendMode_; }
  void setBlendMode(BlendMode m) {
    if (m == blendMode_) return;
    blendMode_ = m;
    markChanged();
  }
  // An optional filter applied when the object is drawn.
  const std::shared_ptr<Filter>& filter() const { return filter_; }
  void setFilter(std::shared_ptr<Filter> f) {
    if (f == filter_) return;
    filter_ = std::move(f);
    markChanged();
  }

  // Width and height of the bounds in the parent's space, rotation included. Setting them
  // changes the scale (keeping its sign); an object without content keeps its scale.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);

  // The object's own transform: from its space into its parent's.
  QTransform transformationMatrix() const;
  // The transform from this object's space into targetSpace's (nullptr: the root's space).
  QTransform transformTo(const DisplayObject* targetSpace) const;
  // Bounds of the object in targetSpace (nullptr: the root's space).
  QRectF getBounds(const DisplayObject* targetSpace) const;
  // Bounds of the object's content mapped through m (m maps the object's own space).
  virtual QRectF boundsWith(const QTransform& m) const;
  QPointF localToGlobal(QPointF local) const;
  QPointF globalToLocal(QPointF global) const;

  DisplayObjectContainer* parent() const { return parent_; }
  // The top of this object's tree.
  DisplayObject* base();
  // The stage the object is on, or nullptr.
  Stage* stage() const;
  // Takes the object out of its parent; with dispose also disposes it.
  void removeFromParent(bool dispose = false);
  std::shared_ptr<DisplayObject> sharedSelf() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

  // Releases children, textures and every listener this object registered or holds.
  virtual void dispose();
  bool isDisposed() const { return disposed_; }

  // The topmost visible, touchable object at a point in this object's space, or nullptr.
  virtual DisplayObject* hitTest(QPointF localPoint);

  // Paints the object; ctx holds the painter, the transform to the target and the alpha.
  // Implementations draw through ctx's helpers (which set only the painter state that differs)
  // and must not change the tree.
  virtual void render(RenderContext& ctx);
  // Bumped whenever something that changes how the object looks changes; caches key on it.
  // A subclass with content of its own calls touchRevision() whenever that content changes.
  std::uint64_t revision() const { return revision_; }

  // The tree's change count, kept on its root: raised by every change below the root that can
  // alter the picture (a property, content, a child added, removed or moved, a clip), so a host
  // paints again only when it differs from the count it last painted. Read it on the root.
  std::uint64_t treeChanges() const { return treeChanges_; }
  // Raises the change count of the tree this object is in.
  void markChanged();

 protected:
  friend class DisplayObjectContainer;
  EventDispatcher* bubbleParent() const override;
  // The object's own content rectangle in its own space (empty for containers).
  virtual QRectF localRect() const { return {}; }
  void touchRevision() {
    ++revision_;
    markChanged();
  }
  void setParent(DisplayObjectContainer* p) { parent_ = p; }

 private:
  // Sets a property and marks the tree when the value really changes (NaN counts as itself).
  void assign(double& field, double v) {
    if (field == v || (field != field && v != v)) return;
    field = v;
    markChanged();
  }

  double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true, touchable_ = true, disposed_ = false;
  QString name_;
  BlendMode blendMode_ = BlendMode::Normal;
  std::shared_ptr<Filter> filter_;
  DisplayObjectContainer* parent_ = nullptr;
  std::uint64_t revision_ = 0;
  std::uint64_t treeChanges_ = 0;
  std::unique_ptr<RenderCache> renderCache_;  // its picture when scaled, turned or filtered
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace vesto
