#pragma once

#include <memory>

#include "ui/SizeUIBase.h"

// Layout service of the 2D scene: the native service's codes and modes plus the position
// codes "Lcenter", "Rcenter" and the size modes "specialRatio", "ratioBy3".
class SizeUI_Vesto : public SizeUIBase {
 public:
  static SizeUI_Vesto& getInstance();
  // Drops the singleton (tests).
  static void resetInstance();

  // Width and height of the 2D stage at the last update; 0 before the first one.
  static inline double StageXMax = 0;
  static inline double StageYMax = 0;

  // Measures the 2D stage from now on.
  void defineSizeUI(const std::shared_ptr<vesto::Stage>& stage);

 protected:
  double& xMax() const override { return StageXMax; }
  double& yMax() const override { return StageYMax; }

 private:
  SizeUI_Vesto() : SizeUIBase(true) {}
};
