#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Lifetime.h"

namespace core {

// Fan-out of frame ticks. The native stage's ticker drives it; tweens and 2D scenes subscribe.
// Subscribers run in subscription order; one dies with its owner.
class FrameHub {
 public:
  static FrameHub& get();

  void subscribe(const Lifetime* owner, std::function<void(double passedSeconds)> fn);
  void unsubscribe(const Lifetime* owner);
  // Delivers one frame to every live subscriber.
  void tick(double passedSeconds);

 private:
  struct Sub {
    const Lifetime* owner;
    std::weak_ptr<void> token;
    std::function<void(double)> fn;
  };
  std::vector<std::shared_ptr<Sub>> subs_;
};

}  // namespace core
