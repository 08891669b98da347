#pragma once

#include <QString>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"
#include "vesto/DisplayObject.h"

namespace vesto {
class Stage;
}

// Keeps the extents of one display surface and places and sizes objects against them by short
// position codes and size modes. The native and the 2D surface each have their own singleton.
class SizeUIBase : public core::EventDispatcher {
 public:
  // Sent on the service itself (not bubbling) after every update of the extents.
  static inline const std::string DONE_RESIZE = "DONE_RESIZE";

  // Re-reads the stage's size into the extents, then sends DONE_RESIZE. The argument is ignored.
  void UpdateSize(core::Event* ignored = nullptr);

  // Sets obj's x and y by a position code with offsets; an unknown code or a null object
  // changes nothing.
  void getPosition(const QString& code, vesto::DisplayObject* obj, double dx = 0, double dy = 0) const;
  // Sets obj's size by a size mode with margins or fractions a and b; an unknown mode or a
  // null object changes nothing.
  void getSizeAbs(vesto::DisplayObject* obj, double a = 0, double b = 0, const QString& mode = "both") const;
  // Width = extent X times fx, height = extent Y times fy.
  void getSizeScale(vesto::DisplayObject* obj, double fx = 0, double fy = 0) const;

  // The measured stage, or nullptr before defineSizeUI.
  vesto::Stage* measuredStage() const { return stage_.lock().get(); }

 protected:
  explicit SizeUIBase(bool extendedCodes) : extended_(extendedCodes) {}
  // Keeps the stage, follows its resizes and runs UpdateSize once.
  void define(const std::shared_ptr<vesto::Stage>& stage);
  virtual double& xMax() const = 0;
  virtual double& yMax() const = 0;

 private:
  static void smallerScaleToBoth(vesto::DisplayObject* obj);
  bool extended_;
  std::weak_ptr<vesto::Stage> stage_;
};
