/*
 * Makes the phone's stage in a matching shape and orientation, and picks its next quarter turn.
 */
#include "sim/PhoneTurn.h"

namespace sim {

std::shared_ptr<native::NativeStage> makePhoneStage(QSize stageSize) {
  const bool landscape = stageSize.width() > stageSize.height();
  // Always built upright: 800x480 starts as 480x800, and setOrientation then swaps it back. A
  // square counts as portrait.
  auto stage = landscape ? std::make_shared<native::NativeStage>(stageSize.height(), stageSize.width())
                         : std::make_shared<native::NativeStage>(stageSize.width(), stageSize.height());
  if (landscape) stage->setOrientation(native::StageOrientation::RotatedRight);
  return stage;
}

native::StageOrientation quarterTurn(native::StageOrientation now) {
  return native::isPortrait(now) ? native::StageOrientation::RotatedRight : native::StageOrientation::Default;
}

}  // namespace sim
