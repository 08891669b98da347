/*
 * Tracks whether the device has an active network interface by asking the network kit again on
 * each change notice. Without a kit the manager still exists and update() leaves active false. The
 * constructor does not call update(), so the flag is false until a notice or a caller does.
 */
#include "device/NetworkManager.h"

#include <stdexcept>

#include "device/Services.h"

NetworkManager& NetworkManager::instance() {
  if (!instance_) {
    creating_ = true;
    try {
      instance_.reset(new NetworkManager());
    } catch (...) {
      // Without this, a failed creation would leave the constructor open to direct calls.
      creating_ = false;
      throw;
    }
    creating_ = false;
  }
  return *instance_;
}

NetworkManager::NetworkManager() {
  if (!creating_) throw std::logic_error("Singleton error");
  try {
    kit_ = device::Services::network();
  } catch (const std::exception&) {
    kit_.reset();
  }
  if (kit_) kit_->addEventListener(device::NetworkInfo::NETWORK_CHANGE, this, &NetworkManager::update);
}

NetworkManager::~NetworkManager() {
  if (kit_) kit_->removeEventListenersOf(this);
}

void NetworkManager::update() {
  active = false;
  if (!kit_) return;
  try {
    for (const device::NetworkInterfaceInfo& iface : kit_->findInterfaces()) {
      if (iface.active) {
        active = true;
        return;
      }
    }
  } catch (const device::ServiceUnavailable&) {
    active = false;
  }
}

void NetworkManager::reset() { instance_.reset(); }
