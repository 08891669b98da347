#pragma once

#include <cxxabi.h>

#include <QRectF>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "BasicView.h"
#include "ColorHeader.h"
#include "controls/Button.h"
#include "controls/ScrollContainer.h"
#include "controls/Slider.h"
#include "controls/TextInput.h"
#include "gestures/Gesture.h"
#include "vesto/DisplayObjectContainer.h"
#include "vesto/FrameClip.h"
#include "vesto/Image.h"
#include "vesto/Shape.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"
#include "vesto/TouchEvent.h"

// What a layout check sees of a display tree on the 2D stage: the texts, the controls (what a
// finger can act on), the pictures beside them and the header frames, each with its box in stage
// space and, for a text, the frame it must stay inside.
namespace layoutscan {

enum class Kind { Text, Control, Picture, HeaderFrame };

struct Item {
  Kind kind;
  std::string name;
  QRectF box;                                   // stage space; for a text, what its glyphs cover
  const vesto::DisplayObject* obj;              // the object itself
  const vesto::DisplayObject* owner = nullptr;  // a text's control or header, when it has one
  QRectF frame;                                 // a text's frame (the control, header or its own fixed box)
  std::string frameName;
  std::optional<QRectF> clip;  // the viewport a scrolled text or control shows through
};

inline Item makeItem(Kind kind, std::string name, QRectF box, const vesto::DisplayObject* obj) {
  Item i{kind, std::move(name), box, obj, nullptr, QRectF(), std::string(), std::nullopt};
  return i;
}

inline std::string typeName(const vesto::DisplayObject& o) {
  int status = 0;
  char* n = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
  std::string s = status == 0 && n ? n : typeid(o).name();
  std::free(n);
  const auto colons = s.rfind("::");
  return colons == std::string::npos ? s : s.substr(colons + 2);
}

inline std::string rectText(const QRectF& r) {
  std::ostringstream s;
  s << "[" << r.left() << "," << r.top() << " " << r.width() << "x" << r.height() << "]";
  return s.str();
}

// The part of an image's box that its picture covers (pixels with alpha above a quarter).
// The texture an image or a frame clip shows now.
inline vesto::TexturePtr shownTexture(const vesto::DisplayObject& o) {
  if (auto* i = dynamic_cast<const vesto::Image*>(&o)) return i->texture();
  if (auto* c = dynamic_cast<const vesto::FrameClip*>(&o)) return c->texture();
  return nullptr;
}

inline QRectF opaqueBox(const vesto::DisplayObject& img) {
  const QRectF whole = img.getBounds(&img);
  const vesto::TexturePtr texture = shownTexture(img);
  if (!texture) return whole;
  const QImage px = texture->pixels().convertToFormat(QImage::Format_ARGB32);
  int left = px.width(), right = -1, top = px.height(), bottom = -1;
  for (int y = 0; y < px.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(px.constScanLine(y));
    for (int x = 0; x < px.width(); ++x)
      if (qAlpha(line[x]) > 64) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  if (right < 0) return {};
  const double fx = whole.width() / px.width(), fy = whole.height() / px.height();
  return QRectF(left * fx, top * fy, (right - left + 1) * fx, (bottom - top + 1) * fy);
}

// The area (stage units) of r that img's picture covers with pixels of alpha above a half.
inline double coveredArea(const vesto::DisplayObject& img, const vesto::Stage& stage, const QRectF& r) {
  const vesto::TexturePtr texture = shownTexture(img);
  if (!texture) return 0;
  const QImage px = texture->pixels().convertToFormat(QImage::Format_ARGB32);
  if (px.isNull()) return 0;
  const QRectF whole = img.getBounds(&img);
  const QTransform toStage =
      QTransform::fromScale(whole.width() / px.width(), whole.height() / px.height()) * img.transformTo(&stage);
  bool invertible = false;
  const QTransform toPixels = toStage.inverted(&invertible);
  if (!invertible) return 0;
  const QRect area = toPixels.mapRect(r).toAlignedRect().intersected(px.rect());
  const double pixelArea = std::abs(toStage.determinant());
  double covered = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(px.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x)
      if (qAlpha(line[x]) > 128 && r.contains(toStage.map(QPointF(x + 0.5, y + 0.5)))) covered += pixelArea;
  }
  return covered;
}

inline std::string describe(const Item& i) { return i.name + " " + rectText(i.box); }

// A text's name: its first words.
inline std::string textName(const QString& t) {
  QString s = t.simplified();
  if (s.size() > 28) s = s.left(26) + "..";
  return "\"" + s.toStdString() + "\"";
}

// The walk. Controls are the kit's buttons, sliders, scrollers and text inputs, and any object
// that a live gesture watches or that listens to touches itself (a picture button, a flag); a
// screen or page taking taps on its whole area is not one. Pictures are the images outside
// controls; a background (see background()) is left out.
class Scan {
 public:
  explicit Scan(const vesto::Stage& stage) : stage_(stage), targets_(gestures::Gesture::enabledTargets()) {}

  // Adds what o shows; o itself counts as a screen or page, not as a control.
  void walk(const vesto::DisplayObject* o) {
    root_ = o;
    visit(o, Context{});
  }
  // Adds o as a control of its own (the menu's arrows and dot rows, drawn above the pages).
  void add(const std::string& name, const vesto::DisplayObject* o) {
    if (o && o->visible() && o->stage()) items.push_back(makeItem(Kind::Control, name, onStage(o), o));
  }

  std::vector<Item> items;
  // Scrollers that hold more than they show but hide their scroll bar.
  std::vector<std::string> hiddenThumbs;

 private:
  struct Context {
    const vesto::DisplayObject* control = nullptr;
    const ColorHeader* header = nullptr;
    std::optional<QRectF> clip;
  };

  QRectF onStage(const vesto::DisplayObject* o) const { return o->getBounds(&stage_); }

  // The screen's background: a picture behind everything else the scan sees (only other
  // backgrounds lie under it) that covers nine tenths of the stage or more. A picture as large
  // that is drawn over something, such as a photo frame over its photo, carries content and is
  // looked at as any other.
  bool background(const QRectF& box) const {
    if (!items.empty()) return false;
    const QRectF shown = box.intersected(QRectF(0, 0, stage_.stageWidth(), stage_.stageHeight()));
    return shown.width() * shown.height() >= 0.9 * stage_.stageWidth() * stage_.stageHeight();
  }

  bool isControl(const vesto::DisplayObject* o) const {
    if (dynamic_cast<const BasicView*>(o)) return false;
    if (dynamic_cast<const controls::Button*>(o) || dynamic_cast<const controls::Slider*>(o) ||
        dynamic_cast<const controls::ScrollContainer*>(o) || dynamic_cast<const controls::TextInput*>(o))
      return true;
    if (std::find(targets_.begin(), targets_.end(), o) != targets_.end()) return true;
    return o->hasEventListener(vesto::TouchEvent::TOUCH);
  }

  std::string controlName(const vesto::DisplayObject* o) const {
    std::string n = typeName(*o);
    if (!o->name().isEmpty()) n += " '" + o->name().toStdString() + "'";
    if (auto* b = dynamic_cast<const controls::Button*>(o); b && !b->label().trimmed().isEmpty())
      n += " " + textName(b->label());
    return n;
  }

  void visit(const vesto::DisplayObject* o, Context ctx) {
    if (!o->visible() || o->alpha() < 0.01) return;
    const QRectF box = onStage(o);
    if (auto* h = dynamic_cast<const ColorHeader*>(o)) {
      ctx.header = h;
      if (h->shape)
        items.push_back(makeItem(Kind::HeaderFrame, "header frame", onStage(h->shape.get()), h->shape.get()));
    }
    if (!ctx.control && o != root_ && isControl(o)) {
      Item it = makeItem(Kind::Control, controlName(o), box, o);
      it.clip = ctx.clip;
      items.push_back(it);
      ctx.control = o;
    } else if (auto* t = dynamic_cast<const vesto::TextField*>(o)) {
      if (!t->text().trimmed().isEmpty()) addText(t, ctx);
      return;
    } else if (auto* clip = dynamic_cast<const vesto::FrameClip*>(o); clip && !ctx.control && !background(box)) {
      Item it = makeItem(Kind::Picture, "picture " + typeName(*o), o->transformTo(&stage_).mapRect(opaqueBox(*o)), o);
      it.clip = ctx.clip;
      items.push_back(it);
    } else if (auto* img = dynamic_cast<const vesto::Image*>(o); img && !ctx.control) {
      if (!background(box) && box.width() > 0 && box.height() > 0) {
        Item it = makeItem(Kind::Picture,
                           "picture" + (o->name().isEmpty() ? std::string() : " '" + o->name().toStdString() + "'"),
                           o->transformTo(&stage_).mapRect(opaqueBox(*img)), o);
        it.clip = ctx.clip;
        items.push_back(it);
      }
    }
    if (auto* sc = dynamic_cast<const controls::ScrollContainer*>(o)) {
      if (sc->thumb() && sc->maxVerticalScrollPosition() > 0 && !sc->thumb()->visible())
        hiddenThumbs.push_back(controlName(o) + " scrolls but shows no scroll bar");
      const QRectF view = o->transformTo(&stage_).mapRect(QRectF(0, 0, sc->viewWidth(), sc->viewHeight()));
      ctx.clip = ctx.clip ? ctx.clip->intersected(view) : view;
    } else if (auto* c = dynamic_cast<const vesto::DisplayObjectContainer*>(o); c && c->clipRect()) {
      const QRectF r = o->transformTo(&stage_).mapRect(*c->clipRect());
      ctx.clip = ctx.clip ? ctx.clip->intersected(r) : r;
    }
    if (auto* c = dynamic_cast<const vesto::DisplayObjectContainer*>(o)) {
      for (int i = 0; i < c->numChildren(); ++i) visit(c->getChildAt(i).get(), ctx);
    }
  }

  void addText(const vesto::TextField* t, const Context& ctx) {
    Item it = makeItem(Kind::Text, "text " + textName(t->text()), t->transformTo(&stage_).mapRect(t->textBounds()), t);
    it.clip = ctx.clip;
    if (ctx.control) {
      it.owner = ctx.control;
      it.frame = onStage(ctx.control);
      it.frameName = controlName(ctx.control);
    } else if (ctx.header && ctx.header->shape) {
      // Inside the header's outline, clear of its line.
      it.owner = ctx.header;
      const double line = ctx.header->thickness;
      it.frame = onStage(ctx.header->shape.get()).adjusted(line, line, -line, -line);
      it.frameName = "header frame";
    } else if (t->autoSize() != vesto::AutoSize::BothDirections) {
      it.frame = t->transformTo(&stage_).mapRect(QRectF(0, 0, t->boxWidth(), t->boxHeight()));
      it.frameName = "its own box";
    }
    items.push_back(it);
  }

  const vesto::Stage& stage_;
  std::vector<vesto::DisplayObject*> targets_;
  const vesto::DisplayObject* root_ = nullptr;
};

}  // namespace layoutscan
