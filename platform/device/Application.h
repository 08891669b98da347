#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"

namespace device {

// Whether the phone may dim and lock the screen while the app is in front.
enum class IdleMode { Normal, KeepAwake };

// How the platform reports touches: as raw touch points or as its own gestures.
enum class TouchInputMode { TouchPoint, Gesture };

// A key pressed on the phone, sent on the application. preventDefault() cancels the
// platform's own handling of the key (on the back key: leaving the app).
class KeyboardEvent : public core::Event {
 public:
  static inline const std::string KEY_DOWN = "keyDown";
  // Key codes of the phone's hardware keys.
  static constexpr unsigned BACK = Qt::Key_Back;
  static constexpr unsigned MENU = Qt::Key_Menu;
  static constexpr unsigned SEARCH = Qt::Key_Search;

  KeyboardEvent(std::string type, unsigned code) : core::Event(std::move(type), false), keyCode(code) {}
  CORE_EVENT_CLONE(KeyboardEvent)

  unsigned keyCode;
};

// The running app as the phone sees it: brought to the front (ACTIVATE), sent to the
// background (DEACTIVATE), key presses (KEY_DOWN), and the app's requests to the system.
class Application : public core::EventDispatcher {
 public:
  static inline const std::string ACTIVATE = "activate";
  static inline const std::string DEACTIVATE = "deactivate";

  // Keeps the screen on (KeepAwake) or lets the phone idle as usual.
  virtual void setSystemIdleMode(IdleMode mode) = 0;
  virtual IdleMode systemIdleMode() const = 0;
  // A hint to give freed memory back now.
  virtual void collectMemory() = 0;

  void setTouchInputMode(TouchInputMode mode) { inputMode_ = mode; }
  TouchInputMode touchInputMode() const { return inputMode_; }

  // Host side. True while the app is in front.
  bool isActive() const { return active_; }
  // Sends ACTIVATE when the app was in the background; a repeated report changes nothing.
  void notifyActivate();
  // Sends DEACTIVATE when the app was in front; a repeated report changes nothing.
  void notifyDeactivate();
  // Sends KEY_DOWN with keyCode. True when no listener cancelled the default handling, so the
  // platform goes on with its own.
  bool notifyKeyDown(unsigned keyCode);

  // App side: its first screen is built and usable, drawn from the next frame on (a phone may
  // time its start by it). Later calls change nothing.
  void reportReady() { ready_ = true; }
  // Host side: whether the app has reported that.
  bool isReady() const { return ready_; }

 private:
  bool active_ = true;
  bool ready_ = false;
  TouchInputMode inputMode_ = TouchInputMode::Gesture;
};

// The host's application: follows Qt's application state (suspended or hidden is the
// background), records the idle mode and returns freed heap memory on request.
class QtApplication : public Application {
 public:
  QtApplication();
  ~QtApplication() override;

  void setSystemIdleMode(IdleMode mode) override { idle_ = mode; }
  IdleMode systemIdleMode() const override { return idle_; }
  void collectMemory() override;

 private:
  IdleMode idle_ = IdleMode::Normal;
  std::unique_ptr<QObject> guard_;
};

}  // namespace device
