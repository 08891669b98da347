/*
 * Binds the shared layout code to the native stage through a singleton made on first use.
 */
#include "ui/normal_ui/SizeUI.h"

namespace {
std::shared_ptr<SizeUI>& slot() {
  static std::shared_ptr<SizeUI> instance;
  return instance;
}
}  // namespace

SizeUI& SizeUI::getInstance() {
  auto& s = slot();
  if (!s) s.reset(new SizeUI());
  return *s;
}

void SizeUI::resetInstance() {
  slot().reset();
  // The extents are static and would otherwise outlive the instance.
  StageXMax = StageYMax = 0;
}

void SizeUI::defineSizeUI(const std::shared_ptr<vesto::Stage>& stage, double w, double h) {
  xSize = w;
  ySize = h;
  define(stage);
}
