/*
 * Lists the host's network interfaces afresh on each call and turns two signals of Qt's network
 * information, reachability and transport medium, into the same NETWORK_CHANGE event. One change
 * of network can therefore fire the event twice.
 */
#include "device/NetworkInfo.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace device {

// guard_ is the context object of both connections, since this class is no QObject itself.
// Destroying it with this object cuts them, so no signal reaches a dead dispatcher.
QtNetworkInfo::QtNetworkInfo() : guard_(std::make_unique<QObject>()) {
  if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
  if (QNetworkInformation* info = QNetworkInformation::instance()) {
    notices_ = true;
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, guard_.get(),
                     [this] { dispatchEventWith(NETWORK_CHANGE); });
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, guard_.get(),
                     [this] { dispatchEventWith(NETWORK_CHANGE); });
  }
}

QtNetworkInfo::~QtNetworkInfo() = default;

std::vector<NetworkInterfaceInfo> QtNetworkInfo::findInterfaces() {
  std::vector<NetworkInterfaceInfo> out;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    const auto flags = iface.flags();
    NetworkInterfaceInfo info;
    info.name = iface.name();
    info.displayName = iface.humanReadableName();
    info.active = flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
                  !flags.testFlag(QNetworkInterface::IsLoopBack);
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace device
