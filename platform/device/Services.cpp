/*
 * Keeps one implementation per service interface in a process-wide map and builds a default when
 * an accessor finds no entry. Accessors pass a factory to `require` or `obtain`, which look the
 * interface up by its type and store what the factory makes, so later calls get the same object.
 * `installQtServices` fills the map up front from a profile, replacing earlier entries; the
 * accessors' own defaults use an empty `DeviceProfile` and an outbox without a notice sink.
 * `reset` empties the map, after which defaults are built afresh.
 */
#include "device/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <unordered_map>

namespace device {

namespace {

// Keyed by interface type, not by implementation. The `shared_ptr<void>` keeps the original
// deleter, so an erased entry is still destroyed as its real type; casting back is valid only with
// the same T it was stored under.
std::unordered_map<std::type_index, std::shared_ptr<void>>& registry() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> r;
  return r;
}

// A data root wins over the storage folder: "/tmp/a" gives "/tmp/a/outbox", and `folders` is then
// not asked.
QString outboxFolder(const DeviceProfile& profile, const Folders& folders) {
  if (!profile.dataRoot.isEmpty()) return profile.dataRoot + QStringLiteral("/outbox");
  return folders.applicationStorageDirectory() + QStringLiteral("/outbox");
}

QString keyStoreService() {
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("app") : name;
}

// Where no embedded web view exists.
class NoWebViewKit : public WebViewKit {
 public:
  bool isSupported() const override { return false; }
  std::shared_ptr<WebView> create() override { return nullptr; }
};

}  // namespace

void Services::put(std::type_index type, std::shared_ptr<void> impl) { registry()[type] = std::move(impl); }

// `found` separates an entry holding nullptr (installed as unavailable) from no entry at all; the
// return value is null in both cases, and only the second leads `obtain` to build a default.
std::shared_ptr<void> Services::lookup(std::type_index type, bool& found) {
  auto it = registry().find(type);
  found = it != registry().end();
  return found ? it->second : nullptr;
}

void Services::reset() {
  // Moved out first: a destructor may ask the registry for another service.
  auto old = std::move(registry());
  // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly before
  // the old services are destroyed. A default that one of their destructors asks for lands in this
  // new map and outlives the reset.
  registry().clear();
  old.clear();
}

Capabilities& Services::capabilities() {
  return require<Capabilities>([] { return std::make_shared<QtCapabilities>(DeviceProfile{}); });
}

// The reference is borrowed from the registry: installing another implementation or calling
// `reset` can destroy the object behind it, so fetch it again rather than keep it.
Folders& Services::folders() {
  return require<Folders>([] { return std::make_shared<QtFolders>(DeviceProfile{}); });
}

Application& Services::application() {
  return require<Application>([] { return std::make_shared<QtApplication>(); });
}

// Uses `obtain` rather than `require`, so an entry installed as nullptr reaches the caller as null
// instead of throwing.
std::shared_ptr<NetworkInfo> Services::network() {
  return obtain<NetworkInfo>([] { return std::make_shared<QtNetworkInfo>(); });
}

Extensions& Services::extensions() {
  return require<Extensions>([] { return std::make_shared<ExtensionRegistry>(); });
}

SocialKit& Services::social() {
  // `folders()` runs inside the factory and may itself add an entry to the registry. `obtain`
  // holds no iterator across the factory call, so this nested insertion cannot invalidate anything
  // it uses.
  return require<SocialKit>(
      [] { return std::make_shared<OutboxSocialKit>(Outbox(outboxFolder(DeviceProfile{}, folders()), {})); });
}

ImageCodecs& Services::codecs() {
  return require<ImageCodecs>([] { return std::make_shared<QtImageCodecs>(); });
}

UrlOpener& Services::urlOpener() {
  return require<UrlOpener>(
      [] { return std::make_shared<OutboxUrlOpener>(Outbox(outboxFolder(DeviceProfile{}, folders()), {})); });
}

GeolocationKit& Services::geolocation() {
  return require<GeolocationKit>([] { return QtGeolocationKit::simulatorDefault(); });
}

AccelerometerKit& Services::accelerometer() {
  return require<AccelerometerKit>([] { return std::make_shared<ScriptedAccelerometerKit>(); });
}

VideoStreamKit& Services::videoStreams() {
  return require<VideoStreamKit>([] { return std::make_shared<QtVideoStreamKit>(); });
}

namespace {
// On Linux every camera that Qt Multimedia can reach (through V4L2, libcamera or PipeWire) has a
// video device node: a host without one has no camera, and the multimedia backend is not started
// to learn that. Elsewhere only the backend knows.
bool hostMayHaveCamera() {
#ifdef Q_OS_LINUX
  // Device nodes are neither regular files nor directories to QDir; without the `System` filter a
  // node such as /dev/video0 would not be listed.
  return !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty();
#else
  return true;
#endif
}

// The host's cameras when there are any; the simulator's otherwise.
std::shared_ptr<CameraKit> cameraKitFor(const QString& choice, DeviceOs os) {
  // A non-empty choice skips the host's cameras altogether. A device node alone is not enough
  // either: when the Qt kit reports no support, control falls through to the synthetic one.
  if (choice.isEmpty() && hostMayHaveCamera()) {
    auto host = std::make_shared<QtCameraKit>();
    if (host->isSupported()) return host;
  }
  return SyntheticCameraKit::fromChoice(choice, os);
}

// The same, chosen when the app first asks for a camera: the start does not wait for the host's
// multimedia backend.
std::shared_ptr<CameraKit> deferredCameraKitFor(const QString& choice, DeviceOs os) {
  // Captured by value because the factory runs after this function has returned, when the profile
  // that supplied the arguments may be gone.
  return std::make_shared<DeferredCameraKit>([choice, os] { return cameraKitFor(choice, os); });
}
}  // namespace

CameraKit& Services::cameras() {
  return require<CameraKit>([] { return cameraKitFor({}, DeviceOs::Host); });
}

MailComposer& Services::mailComposer() {
  return require<MailComposer>(
      [] { return std::make_shared<OutboxMailComposer>(Outbox(outboxFolder(DeviceProfile{}, folders()), {})); });
}

PhotoLibrary& Services::photoLibrary() {
  return require<PhotoLibrary>(
      [] { return std::make_shared<OutboxPhotoLibrary>(Outbox(outboxFolder(DeviceProfile{}, folders()), {})); });
}

KeyStore& Services::keyStore() {
  return require<KeyStore>(
      [] { return std::make_shared<QtKeyStore>(keyStoreService(), folders().applicationStorageDirectory()); });
}

WebViewKit& Services::webViews() {
  return require<WebViewKit>([] { return std::make_shared<NoWebViewKit>(); });
}

Http& Services::http() {
  return require<Http>([] { return std::make_shared<QtHttp>(); });
}

void installQtServices(const DeviceProfile& profile, NoticeSink notice) {
  // Built first, since the outbox path and the key store's fallback folder both come from it.
  auto folders = std::make_shared<QtFolders>(profile);
  // The sharing kits below are built from this one outbox, so they write to the same folder and
  // report to the same notice sink.
  const Outbox outbox(outboxFolder(profile, *folders), std::move(notice));
  Services::install<Capabilities>(std::make_shared<QtCapabilities>(profile));
  Services::install<Folders>(folders);
  Services::install<Application>(std::make_shared<QtApplication>());
  Services::install<NetworkInfo>(std::make_shared<QtNetworkInfo>());
  Services::install<Extensions>(std::make_shared<ExtensionRegistry>());
  Services::install<SocialKit>(std::make_shared<OutboxSocialKit>(outbox));
  Services::install<ImageCodecs>(std::make_shared<QtImageCodecs>());
  Services::install<UrlOpener>(std::make_shared<OutboxUrlOpener>(outbox));
  Services::install<Http>(std::make_shared<QtHttp>());
  Services::install<GeolocationKit>(QtGeolocationKit::simulatorAt(profile.position));
  Services::install<AccelerometerKit>(std::make_shared<ScriptedAccelerometerKit>());
  Services::install<VideoStreamKit>(std::make_shared<QtVideoStreamKit>());
  Services::install<CameraKit>(deferredCameraKitFor(profile.camera, profile.os));
  Services::install<MailComposer>(std::make_shared<OutboxMailComposer>(outbox));
  Services::install<PhotoLibrary>(std::make_shared<OutboxPhotoLibrary>(outbox));
  // `WebViewKit` is not set here: one installed earlier stays in use, otherwise `webViews()`
  // creates the unsupported default.
  Services::install<KeyStore>(std::make_shared<QtKeyStore>(keyStoreService(), folders->applicationStorageDirectory()));
}

}  // namespace device
