#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Shape;
class TextField;
}  // namespace vesto

// What a button runs when it is clicked.
using Command = std::function<void()>;

// A plain button of the native layer: a dark rounded rectangle with a black outline and a white
// label centred on it, as wide as it is told and 1.1 times its label's height high. A click (a
// touch that ends on it) runs its command.
class SimpleButton : public vesto::DisplayObjectContainer {
 public:
  static constexpr unsigned kFill = 0x444444;
  static constexpr double kOutline = 2;
  static constexpr double kLabelSize = 42;

  SimpleButton(const QString& label, double width, Command command);

  double buttonWidth() const { return width_; }
  double buttonHeight() const { return height_; }
  const std::shared_ptr<vesto::TextField>& label() const { return label_; }
  const std::shared_ptr<vesto::Shape>& background() const { return background_; }

 private:
  std::shared_ptr<vesto::Shape> background_;
  std::shared_ptr<vesto::TextField> label_;
  Command command_;
  double width_ = 0, height_ = 0;
};
