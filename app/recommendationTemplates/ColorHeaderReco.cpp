/*
 * Lays out a framed header whose outline follows the measured height of its texts. The constructor
 * creates the parts, and onResize places the header picture, then the texts around it, then the
 * description area in the height that is left, and draws the frame last. That order matters, since
 * later steps read sizes set by earlier ones. A tap flips fullView and sends the stage a resize
 * event, which brings control back to onResize through the enclosing body.
 */
#include "recommendationTemplates/ColorHeaderReco.h"

#include <algorithm>
#include <cmath>

#include "button/PictureButton.h"
#include "controls/ScrollContainer.h"
#include "gestures/GestureEvent.h"
#include "gestures/TapGesture.h"
#include "globalvars/GlobalVars.h"
#include "recommendationTemplates/BasicViewReco.h"
#include "synchro/rules/MediaManager.h"
#include "ui/vesto_ui/SizeUI_Vesto.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/Shape.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"
#include "vesto/Texture.h"

namespace {

// The loaded picture of a media id, or nullptr (no record, or its file failed to load).
vesto::TexturePtr mediaTexture(int id) {
  const QString name = MediaManager::getMediaName(id);
  if (name.isNull() || !GlobalVars::ASSETS_MANAGER_MEDIAS_SYNC) return nullptr;
  return GlobalVars::ASSETS_MANAGER_MEDIAS_SYNC->getTexture(name);
}

// The 100 by 10 box is a starting size: onResize sets the width, and vertical auto size lets the
// height follow the wrapped text, which the layout then measures.
std::shared_ptr<vesto::TextField> textField(const QString& text, const char* font, double size, unsigned color) {
  auto f = std::make_shared<vesto::TextField>(100, 10, text, font, size, color);
  f->setAutoSize(vesto::AutoSize::Vertical);
  f->setWordWrap(true);
  f->setHAlign(vesto::HAlign::Left);
  f->setVAlign(vesto::VAlign::Top);
  return f;
}

// Takes fractions of the unscaled texture, so the current scale does not matter: 0.5 and 1 on a
// 400 by 200 texture give pivot (200, 200), the middle of the lower edge.
void pivotAt(vesto::Image& img, double fx, double fy) {
  if (!img.texture()) return;
  img.setPivotX(img.texture()->width() * fx);
  img.setPivotY(img.texture()->height() * fy);
}

}  // namespace

ColorHeaderReco::ColorHeaderReco(const QString& title, const QString& subtitle, const QString& description,
                                 unsigned color, int iconId, int headerFileId)
    : thickness(14 * GlobalVars::layoutScaleX()), color_(color) {
  const double sy = GlobalVars::layoutScaleY();
  frame = std::make_shared<vesto::Shape>();
  title_textfield = textField(title, "korvelHd", GlobalVars::titleSize * sy, color);
  subtitle_textfield = textField("> " + subtitle, "korvelHd", GlobalVars::subtitleSize * sy, 0xFFFFFF);
  if (!description.isNull()) {
    descriptionArea = std::make_shared<controls::ScrollText>("korvelHdLow", GlobalVars::descriptionSize * sy, 0xFFFFFF);
    descriptionArea->setThumb(std::make_shared<vesto::Image>(
        GlobalVars::ASSETS_MANAGER_NAVIGATION ? GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("cursore")
                                              : nullptr));
    descriptionArea->setText(description);
    // A plain pointer to the scroller's own text field, to be used only while descriptionArea
    // exists.
    description_textfield = descriptionArea->textField().get();
  }
  if (auto icon = mediaTexture(iconId)) iconMedia = std::make_shared<vesto::Image>(icon);
  if (headerFileId != NO_HEADER_PICTURE)
    if (auto picture = mediaTexture(headerFileId)) {
      // Created together with headerMedia, so layoutHeaderPicture can use the black ground without
      // a null check.
      blackBackground = std::make_shared<vesto::Quad>(1, 1, 0x000000);
      blackBackground->setVisible(false);
      headerMedia = std::make_shared<vesto::Image>(picture);
      headerMedia->setSmoothing(true);
      tap_ = gestures::TapGesture::create(headerMedia.get(), this);
      tap_->addEventListener(gestures::GestureEvent::GESTURE_RECOGNIZED, this, "toggle",
                             [this](core::Event&) { toggleFullView(); });
    }
  if (iconMedia) iconMedia->setSmoothing(true);
  addEventListener(ADDED_TO_STAGE, this, "onResize", [this](core::Event& e) { onResize(&e); });
}

ColorHeaderReco::~ColorHeaderReco() = default;

void ColorHeaderReco::removeEvents() {
  removeEventListener(ADDED_TO_STAGE, this, "onResize");
  if (tap_) tap_->dispose();
  tap_.reset();
}

// The event carries the unchanged stage size; it serves to start a new layout pass. Off the stage,
// just the flag and the black ground's visibility change.
void ColorHeaderReco::toggleFullView() {
  fullView = !fullView;
  if (blackBackground) blackBackground->setVisible(fullView);
  if (vesto::Stage* st = stage()) {
    vesto::ResizeEvent e(st->stageWidth(), st->stageHeight());
    st->dispatchEvent(e);
  }
}

// The order is the stacking order: the black ground covers the texts in full view, and the header
// picture lies above it.
void ColorHeaderReco::addParts() {
  partsAdded_ = true;
  addChild(frame);
  addChild(title_textfield);
  addChild(subtitle_textfield);
  if (descriptionArea) addChild(descriptionArea);
  if (iconMedia) addChild(iconMedia);
  if (blackBackground) addChild(blackBackground);
  if (headerMedia) addChild(headerMedia);
}

void ColorHeaderReco::layoutHeaderPicture(double W, double H, double y0, double B, bool portrait) {
  auto& layout = SizeUI_Vesto::getInstance();
  vesto::Image& pic = *headerMedia;
  const double t = thickness;
  if (!fullView) {
    if (portrait) {
      pivotAt(pic, 0.5, 1);
      layout.getSizeAbs(&pic, 0.4, 0.4, "keepRatio");
      // H - y0 is the stage's lower edge in header coordinates, and 1.5 button heights stay free
      // above it. With H 1920, y0 200 and B 100, the picture's lower edge sits at 1570.
      pic.setPosition(W / 2, H - y0 - 1.5 * B);
    } else {
      pivotAt(pic, 1, 0.5);
      layout.getSizeAbs(&pic, 0.3, 0.3, "keepRatio");
      layout.getPosition("Rcenter", &pic, -t - margin, -0.1 * H);
    }
    return;
  }
  pivotAt(pic, 0.5, 0);
  const double tw = pic.texture()->width(), th = pic.texture()->height();
  // Both axes take the same factor, which keeps the proportions. Portrait fills the width: W 1080
  // over a 540 wide texture gives 2. Landscape fills the height below the header's top: (800 -
  // 200) / 300 also gives 2.
  if (portrait) {
    pic.setScaleX(W / tw);
    pic.setScaleY(W / tw);
  } else {
    const double h = std::max(0.0, H - y0);
    pic.setScaleX(h / th);
    pic.setScaleY(h / th);
  }
  layout.getPosition("Ucenter", &pic);
  // The quad was created 1 by 1, so 0.5 is its middle.
  blackBackground->setPivotX(0.5);
  blackBackground->setPivotY(0.5);
  layout.getSizeAbs(blackBackground.get(), 0, 0, "both");
  layout.getPosition("center", blackBackground.get());
}

void ColorHeaderReco::onResize(core::Event*) {
  vesto::Stage* st = stage();
  if (!st) return;
  const double W = SizeUI_Vesto::StageXMax, H = SizeUI_Vesto::StageYMax;
  const double sx = GlobalVars::layoutScaleX(), sy = GlobalVars::layoutScaleY();
  const bool portrait = W < H;
  const double t = thickness;
  const double y0 = y();
  // The body holds the header inside one of its two layouts.
  const BasicViewReco* body = nullptr;
  // Walks up the parents because a layout sprite sits between header and body. Without a body, no
  // room is kept for a button.
  for (const vesto::DisplayObject* p = parent(); p && !body; p = p->parent())
    body = dynamic_cast<const BasicViewReco*>(p);
  const double B = body && body->backButton ? body->backButton->height() : 0;
  auto& layout = SizeUI_Vesto::getInstance();

  // Comes first because the text widths and the area height below depend on the picture's size.
  if (headerMedia) layoutHeaderPicture(W, H, y0, B, portrait);

  title_textfield->setPosition(40 * sx, 2 * t + interTextMargin);
  title_textfield->setFontSize(GlobalVars::titleSize * sy);

  const double y1 = title_textfield->y() + title_textfield->height() + interTextMargin;
  subtitle_textfield->setFontSize(GlobalVars::subtitleSize * sy);
  double rowHeight;
  if (iconMedia) {
    layout.getSizeAbs(iconMedia.get(), 0.15, 0.15, "keepRatio");
    iconMedia->setPosition(40 * sx, y1);
    subtitle_textfield->setPosition(iconMedia->x() + iconMedia->width() + interTextMargin, y1);
    rowHeight = std::max(iconMedia->height(), subtitle_textfield->height());
  } else {
    subtitle_textfield->setPosition(40 * sx, y1);
    rowHeight = subtitle_textfield->height();
  }
  if (descriptionArea) {
    descriptionArea->setPosition(40 * sx, y1 + rowHeight + interTextMargin);
    description_textfield->setFontSize(GlobalVars::descriptionSize * sy);
  }

  // Widths: beside a header picture in landscape each text gives up the picture's room, but
  // never shrinks to 100 px or less.
  const bool beside = !portrait && headerMedia && !fullView;
  // The left inset x is repeated on the right. Beside a picture 400 wide, with W 1280, x 40, t 14
  // and margin 30, 756 remains.
  auto widthFor = [&](double x) {
    if (!beside) return W - 2 * x;
    return std::trunc(W - 2 * x - headerMedia->width() - t - margin);
  };
  auto apply = [&](double x, auto&& set) {
    const double w = widthFor(x);
    if (!beside || w > 100) set(w);
  };
  apply(title_textfield->x(), [&](double w) { title_textfield->setBoxSize(w, 0); });
  apply(subtitle_textfield->x(), [&](double w) { subtitle_textfield->setBoxSize(w, 0); });
  // Starts from the present width, which stays in force when apply rejects a width of 100 or less.
  double areaWidth = descriptionArea ? descriptionArea->viewWidth() : 0;
  if (descriptionArea) apply(descriptionArea->x(), [&](double w) { areaWidth = w; });

  // The frame's lower line for an empty description: with t 14, title y 38, title height 50 and
  // row height 60, b is 205.
  const double b =
      t / 2 + title_textfield->y() + title_textfield->height() + rowHeight + interTextMargin + interTextMargin + margin;
  // With H 1920, y0 200, b 205 and B 100, 1365 is left; a portrait picture 500 high takes 560 of
  // it, leaving 805. Where nothing is left the height is 0.
  double areaHeight = H - (y0 + b + 1.5 * B);
  if (portrait && headerMedia && !fullView) areaHeight -= headerMedia->height() + 2 * margin;
  areaHeight = std::max(0.0, areaHeight);
  double bottom = b;
  if (descriptionArea) {
    descriptionArea->setViewSize(std::max(0.0, areaWidth), areaHeight);
    descriptionArea->updateLayout();
    const double textHeight = description_textfield->height();
    // A short text pulls the frame up to its end, while a longer one scrolls inside the area. At
    // area height 805, a text of 300 adds 300 and one of 2000 adds 805.
    bottom = b + (textHeight > areaHeight ? areaHeight : textHeight);
  }

  // The stroke is centred on its path, so an inset of half the thickness keeps it within the width
  // W.
  const double left = t / 2, right = W - t / 2, top = t / 2;
  frame->clear();
  frame->lineStyle(t, color_, 1, vesto::LineCaps::None, vesto::LineJoints::Miter);
  // Starts at x 0 rather than at left: the path ends without a cap, and starting at left would
  // leave a notch in the upper left corner.
  frame->moveTo(0, top);
  frame->lineTo(right, top);
  frame->lineTo(right, bottom);
  frame->lineTo(left, bottom);
  frame->lineTo(left, top);
  if (!partsAdded_) addParts();
  addChildAt(frame, 0);
}
