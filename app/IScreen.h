#pragma once

// What the screen manager asks of a screen besides being a display object: its listeners can be
// dropped before it is disposed, and a screen that may be started again while still registered
// re-attaches its listeners in initReboot().
class IScreen {
 public:
  virtual ~IScreen() = default;
  // Drops the listeners the screen registered.
  virtual void removeEvents() {}
  // Re-attaches the listeners of a screen started again while still registered.
  virtual void initReboot() {}
};
