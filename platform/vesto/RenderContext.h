#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include "vesto/DisplayObject.h"

namespace vesto {

// State handed down the tree while a frame is painted.
struct RenderContext {
  QPainter* painter = nullptr;
  QTransform transform;  // from the current object's space to the target image
  double alpha = 1;
  BlendMode blendMode = BlendMode::Normal;
  int drawCount = 0;
  // The part of the target that can still change (the target, narrowed by clip rectangles), in
  // target pixels; objects wholly outside it are skipped.
  QRectF visibleArea;
  // Whether turned subtrees may be drawn from cached pictures (off while a cache is built).
  bool caching = true;
  // True while a rectangular clip equal to visibleArea is set on the painter.
  bool clipped = false;
  // True while a clip that is not an axis-aligned rectangle is in force.
  bool complexClip = false;

  // True when rect (in the current object's space) may show on the target.
  bool isVisible(const QRectF& localRect) const;
  // Brings the painter to the given transform, opacity, composition and smoothing, setting only
  // what differs from the painter's present state. That state is remembered here rather than
  // asked of the painter each time; whoever changes the painter otherwise (a restore) calls
  // forgetPainterState().
  void applyTransform(const QTransform& t);
  void applyIdentity();
  void forgetPainterState() { stateKnown_ = false; }
  void applyAlphaAndBlend();
  void applySmoothing(bool smooth);
  void applyAntialiasing(bool on);
  // Draws image with its top left at offset (in the current object's space). A transform that
  // only moves draws an unfiltered blit at whole pixels; smoothing applies only when the
  // transform scales or turns the picture.
  void drawImage(const QImage& image, QPointF offset, bool smoothing);
  // Fills rect (in the current object's space) with an opaque colour at the context's alpha.
  void fillRect(const QRectF& rect, unsigned rgb);

 private:
  void syncPainterState();

  bool stateKnown_ = false;
  QTransform painterTransform_;
  bool painterIdentity_ = true;
  double painterOpacity_ = 1;
  QPainter::CompositionMode painterMode_ = QPainter::CompositionMode_SourceOver;
  bool painterSmooth_ = false, painterAntialiased_ = false;
};

}  // namespace vesto
