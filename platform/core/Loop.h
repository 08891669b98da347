#pragma once

#include <functional>

#include "core/Lifetime.h"

namespace core {

// The app's single loop (Qt's). Asynchronous completions are posted here so that they never
// run inside the call that started them.
class Loop {
 public:
  // Queues fn to run on a later turn of the loop; dropped when owner dies first.
  static void post(std::function<void()> fn, const Lifetime* owner = nullptr);
  // Runs every posted task, including those posted meanwhile. Tests call this to deliver
  // completions deterministically; the real loop calls it by itself.
  static void runPending();
  static bool hasPending();
};

}  // namespace core
