#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"

namespace device {

// Thrown by a service that cannot be reached at the moment.
class ServiceUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One network interface of the device.
struct NetworkInterfaceInfo {
  QString name;
  QString displayName;
  // Up and running, and not the loopback.
  bool active = false;
};

// The device's network interfaces. NETWORK_CHANGE fires whenever the connectivity may have
// changed.
class NetworkInfo : public core::EventDispatcher {
 public:
  static inline const std::string NETWORK_CHANGE = "networkChange";

  // The interfaces now. Throws ServiceUnavailable when they cannot be asked for.
  virtual std::vector<NetworkInterfaceInfo> findInterfaces() = 0;
};

// The host's interfaces; change notices come from Qt's network-information backend when one
// loads, and never otherwise.
class QtNetworkInfo : public NetworkInfo {
 public:
  QtNetworkInfo();
  ~QtNetworkInfo() override;

  std::vector<NetworkInterfaceInfo> findInterfaces() override;
  // True when a backend delivers change notices.
  bool hasChangeNotices() const { return notices_; }

 private:
  std::unique_ptr<QObject> guard_;
  bool notices_ = false;
};

}  // namespace device
