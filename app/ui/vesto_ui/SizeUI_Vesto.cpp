/*
 * Binds the shared layout code, with its extended codes, to the 2D stage through a singleton made
 * on first use.
 */
#include "ui/vesto_ui/SizeUI_Vesto.h"

namespace {
std::shared_ptr<SizeUI_Vesto>& slot() {
  static std::shared_ptr<SizeUI_Vesto> instance;
  return instance;
}
}  // namespace

SizeUI_Vesto& SizeUI_Vesto::getInstance() {
  auto& s = slot();
  if (!s) s.reset(new SizeUI_Vesto());
  return *s;
}

void SizeUI_Vesto::resetInstance() {
  slot().reset();
  // Being static, the extents would otherwise survive the reset.
  StageXMax = StageYMax = 0;
}

void SizeUI_Vesto::defineSizeUI(const std::shared_ptr<vesto::Stage>& stage) { define(stage); }
