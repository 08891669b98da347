#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/Lifetime.h"
#include "vesto/TouchEvent.h"

namespace vesto {
class Stage;
}

namespace gestures {

class Gesture;

namespace detail {

// The manager's working state; gestures reach it while it feeds them. Not for app code.
class ManagerCore : public std::enable_shared_from_this<ManagerCore> {
 public:
  explicit ManagerCore(const std::shared_ptr<vesto::Stage>& stage);

  void process(const vesto::RawTouch& touch);
  // Grants or refuses recognition to g (see Gesture::recognize).
  bool requestRecognition(Gesture& g);
  vesto::Stage* stage() const;

 private:
  void begin(const vesto::RawTouch& touch);
  // Ends the touch for the gestures that follow it; cancelled ends make no gesture.
  void end(int id, const vesto::RawTouch* touch);

  std::weak_ptr<vesto::Stage> stage_;
  // Per touch down: its gestures in precedence order.
  std::map<int, std::vector<std::weak_ptr<Gesture>>> touches_;
};

}  // namespace detail

// Feeds the gestures of one stage with the raw touch points the stage reports. It observes
// the stage beside its own TouchEvents, so gestures and touch listeners see the same touches.
// Make one per stage and keep it for the stage's life; a gesture anywhere on the stage needs
// no reference to it.
class GestureManager : public core::Lifetime {
 public:
  explicit GestureManager(const std::shared_ptr<vesto::Stage>& stage);
  ~GestureManager() override;
  GestureManager(const GestureManager&) = delete;
  GestureManager& operator=(const GestureManager&) = delete;

  // The stage observed, or nullptr once it is gone.
  vesto::Stage* stage() const { return core_->stage(); }

 private:
  std::shared_ptr<detail::ManagerCore> core_;
};

}  // namespace gestures
