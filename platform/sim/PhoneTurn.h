#pragma once

#include <QSize>
#include <memory>

#include "native/NativeStage.h"

namespace sim {

// The phone's natural position is portrait. A stage asked for wider than high is a phone held
// turned a quarter to the right, so that its orientation and its shape agree from the start:
// the first turn then brings it upright, and a request for portrait turns it.
std::shared_ptr<native::NativeStage> makePhoneStage(QSize stageSize);

// The orientation R turns the phone to: upright from either side, the right side from upright.
native::StageOrientation quarterTurn(native::StageOrientation now);

}  // namespace sim
