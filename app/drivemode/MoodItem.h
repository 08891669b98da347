#pragma once

#include <QString>
#include <memory>

#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Shape;
class TextField;
}  // namespace vesto
namespace gestures {
class TapGesture;
}

// One row of the mood picker: a black band as wide as the stage less 20 pixels, 92 high, with
// the mood's key written in the drive colour at its top left. A tap dispatches MoodEvents_TAP
// (bubbling) with the key.
class MoodItem : public vesto::Sprite {
 public:
  static constexpr double ROW_HEIGHT = 92;

  MoodItem(const QString& title, const QString& text);

  // The key the row stands for.
  const QString& mood() const { return text_; }

  std::shared_ptr<vesto::Shape> band;
  std::shared_ptr<vesto::TextField> label;

 private:
  QString text_;
  std::shared_ptr<gestures::TapGesture> tap_;
};
