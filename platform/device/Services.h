#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>

#include "device/Accelerometer.h"
#include "device/Application.h"
#include "device/Camera.h"
#include "device/Capabilities.h"
#include "device/DeviceProfile.h"
#include "device/Extensions.h"
#include "device/Folders.h"
#include "device/Http.h"
#include "device/Geolocation.h"
#include "device/ImageCodecs.h"
#include "device/KeyStore.h"
#include "device/MailComposer.h"
#include "device/PhotoLibrary.h"
#include "device/WebView.h"
#include "device/NetworkInfo.h"
#include "device/Outbox.h"
#include "device/SocialKit.h"
#include "device/UrlOpener.h"
#include "device/VideoStream.h"

namespace device {

// The registry of phone services: hands out the implementation in use of each. The host
// installs the real ones (installQtServices), a test installs fakes and calls reset() when done.
// A service asked for before anything was installed gets the Qt implementation of a host
// profile with the standard folders.
//
// A new service slots in as an interface, its implementations and one accessor here that calls
// obtain<Interface>(default factory).
class Services {
 public:
  Services() = delete;

  static Capabilities& capabilities();
  static Folders& folders();
  static Application& application();
  // The network-information kit, or nullptr when it cannot be reached.
  static std::shared_ptr<NetworkInfo> network();
  static Extensions& extensions();
  static SocialKit& social();
  static ImageCodecs& codecs();
  static UrlOpener& urlOpener();
  // The web requests.
  static Http& http();
  // Positioning; by default the recorded drive of the simulator (QtGeolocationKit::simulatorDefault).
  static GeolocationKit& geolocation();
  // The accelerometer; by default a tilt the simulator sets (ScriptedAccelerometerKit).
  static AccelerometerKit& accelerometer();
  // Local video playback streams (Qt Multimedia by default).
  static VideoStreamKit& videoStreams();
  // The cameras: the host's own through Qt Multimedia when it has one, else the simulator's
  // test scene.
  static CameraKit& cameras();
  // The mail composer and the photo library (the outbox ones by default).
  static MailComposer& mailComposer();
  static PhotoLibrary& photoLibrary();
  // The secure key store (QtKeyStore by default, its fallback file in the application storage).
  static KeyStore& keyStore();
  // Embedded web views; by default none is supported (the simulator host installs its own).
  static WebViewKit& webViews();

  // Puts impl in use for interface T; nullptr marks the service as unavailable.
  template <class T>
  static void install(std::shared_ptr<T> impl) {
    put(typeid(T), std::static_pointer_cast<void>(std::move(impl)));
  }
  // Drops every installed implementation; defaults are made again on the next use.
  static void reset();

  // The implementation in use for T (maybe nullptr when installed so); makes one with
  // makeDefault when nothing is installed.
  template <class T>
  static std::shared_ptr<T> obtain(const std::function<std::shared_ptr<T>()>& makeDefault) {
    bool found = false;
    auto p = std::static_pointer_cast<T>(lookup(typeid(T), found));
    if (!found) {
      p = makeDefault ? makeDefault() : nullptr;
      put(typeid(T), p);
    }
    return p;
  }

 private:
  template <class T>
  static T& require(const std::function<std::shared_ptr<T>()>& makeDefault) {
    auto p = obtain<T>(makeDefault);
    if (!p) throw std::logic_error("A required phone service was installed as unavailable.");
    return *p;
  }
  static void put(std::type_index type, std::shared_ptr<void> impl);
  static std::shared_ptr<void> lookup(std::type_index type, bool& found);
};

// Installs the Qt implementations of every service, configured by profile. The share sheet, the
// URL opener, the mail composer and the photo library leave what they are handed in
// <data root>/outbox (the application-storage folder's outbox without a data root) and tell
// notice about it.
void installQtServices(const DeviceProfile& profile, NoticeSink notice = {});

}  // namespace device
