#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "Share/SimpleButton.h"
#include "vesto/DisplayObjectContainer.h"

// A column of SimpleButtons for a stage of a given width: the first 14 pixels in from the
// container's left and top, 14 pixels between buttons, each as wide as the stage less 28.
class ButtonLayout : public vesto::DisplayObjectContainer {
 public:
  static constexpr double kMargin = 14;
  static constexpr double kGap = 14;

  explicit ButtonLayout(double stageWidth);

  // Adds a button below the last one and returns it.
  std::shared_ptr<SimpleButton> addButton(const QString& label, Command command);
  const std::vector<std::shared_ptr<SimpleButton>>& buttons() const { return buttons_; }

 private:
  double stageWidth_;
  double nextY_ = kMargin;
  std::vector<std::shared_ptr<SimpleButton>> buttons_;
};
