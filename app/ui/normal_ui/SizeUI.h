#pragma once

#include <memory>

#include "ui/SizeUIBase.h"

// Layout service of the native display: extents of the native stage, position codes "UL",
// "UR", "DL", "DR", "center", "Ucenter", "Dcenter" and the size modes "both", "width",
// "height", "ratio", "keepRatio".
class SizeUI : public SizeUIBase {
 public:
  static SizeUI& getInstance();
  // Drops the singleton (tests).
  static void resetInstance();

  // Width and height of the native stage at the last update; 0 before the first one.
  static inline double StageXMax = 0;
  static inline double StageYMax = 0;

  // Measures the native stage from now on; w and h are kept and not read.
  void defineSizeUI(const std::shared_ptr<vesto::Stage>& stage, double w, double h);
  double xSize = 0, ySize = 0;

 protected:
  double& xMax() const override { return StageXMax; }
  double& yMax() const override { return StageYMax; }

 private:
  SizeUI() : SizeUIBase(false) {}
};
