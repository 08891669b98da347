/*
 * Keeps one rectangle, drawn without blending, in a container that starts hidden, and passes new
 * sizes to it.
 */
#include "navigation/BlankPage.h"

#include "vesto/Quad.h"

BlankPage::BlankPage(double width, double height) {
  rect_ = std::make_shared<vesto::Quad>(width, height, 0x000FFF);
  rect_->setBlendMode(vesto::BlendMode::None);
  addChild(rect_);
  setVisible(false);
}

void BlankPage::resize(double width, double height) { rect_->setSize(width, height); }
