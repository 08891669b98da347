#pragma once

#include <memory>
#include <string>

namespace core {

class EventDispatcher;

// A typed notification. The type is a string whose value is its constant's own name.
// Subclasses carry payload fields and override clone() (use CORE_EVENT_CLONE) so that a
// re-dispatched event keeps its subclass and payload.
class Event {
 public:
  explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
  Event(const Event& other) : type_(other.type_), bubbles_(other.bubbles_) {}
  Event& operator=(const Event&) = delete;
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  // The object the event was dispatched on, and the one whose listeners are running now.
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }

  // Ends the walk up the parents after the current object's listeners have run.
  void stopPropagation() { stopped_ = true; }
  // Ends the walk at once: no further listener runs.
  void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
  bool isPropagationStopped() const { return stopped_; }
  bool isImmediatePropagationStopped() const { return stoppedNow_; }

  // Cancels the default behaviour of a cancellable notice (orientation change, back key).
  void preventDefault() { defaultPrevented_ = true; }
  bool isDefaultPrevented() const { return defaultPrevented_; }

  // A fresh copy with the same type, flags and payload, not yet dispatched.
  virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(*this); }

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_ = false;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool stopped_ = false;
  bool stoppedNow_ = false;
  bool defaultPrevented_ = false;
};

}  // namespace core

#define CORE_EVENT_CLONE(T) \
  std::unique_ptr<core::Event> clone() const override { return std::make_unique<T>(*this); }
