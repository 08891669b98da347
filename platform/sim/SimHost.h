#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "core/Lifetime.h"
#include "native/NativeStage.h"
#include "sim/SimOptions.h"
#include "vesto/DisplayObject.h"

namespace sim {

class FrameComposer;
class SimWindow;
class TouchRouter;

// The simulator host: plays the phone for the app. It installs the phone services for the
// profile, creates the native stage with the app's document object on it, and shows the phone
// window: each frame the 2D scene and the native layer over it, the mouse as the first finger
// (Shift while dragging adds a second one), Esc as the back key, R to turn the phone, B to send the app to the background and back, V to
// take the hardware video plane away and give it back.
class SimHost : public core::Lifetime {
 public:
  // Makes the app's document object; called once the services and the native stage exist.
  using DocumentFactory = std::function<vesto::DisplayObjectPtr()>;

  explicit SimHost(SimOptions options);
  ~SimHost() override;

  // Runs the app until the window closes or the frame count is reached; saves the last frame
  // when asked to. Returns the process exit code. Needs a QGuiApplication.
  int run(const DocumentFactory& makeDocument);

  // The whole of a main(): creates the QGuiApplication, reads the options (printing the usage
  // or an error), and runs.
  static int main(int argc, char** argv, const DocumentFactory& makeDocument);

  const SimOptions& options() const { return options_; }
  const std::shared_ptr<native::NativeStage>& nativeStage() const { return native_; }

  // The phone's back key: closes an open web view; otherwise KEY_DOWN BACK on the application,
  // and when nobody cancels it, a notice tells what the phone would do.
  void pressBack();
  // Turns the phone a quarter between portrait and landscape.
  void rotate();
  // Sends the app to the background, or brings it back.
  void toggleBackground();
  // Leans the phone a little for an arrow key (the scripted accelerometer).
  void tilt(int key);
  // Takes the hardware video plane away, or gives it back.
  void toggleVideoPlane();
  // Shows a short notice in the window.
  void notice(const QString& text);
  // Paints the 2D scene (while it is started and its layer visible; the hardware video plane
  // while it is hidden) and the native layer over it into one stage-sized picture. Frames paint
  // only when something shows a change (see FrameComposer); this paints now.
  QImage composeFrame();

 private:
  void onExitFrame();
  void onKey(int key);

  SimOptions options_;
  std::shared_ptr<native::NativeStage> native_;
  std::unique_ptr<SimWindow> window_;
  std::unique_ptr<TouchRouter> router_;
  std::unique_ptr<FrameComposer> composer_;
  int frameCount_ = 0;
  bool background_ = false;
  double lastFrameMs_ = -1;
  double fps_ = 0;
};

}  // namespace sim
