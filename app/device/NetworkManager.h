#pragma once

#include <memory>

#include "core/Lifetime.h"
#include "device/NetworkInfo.h"

// Keeps a flag that says whether any network interface is active, refreshed on every change
// notice of the network-information kit.
class NetworkManager : public core::Lifetime {
 public:
  // The single manager, created on first use.
  static NetworkManager& instance();

  // Only instance() creates the manager: any other construction throws std::logic_error
  // ("Singleton error").
  NetworkManager();
  ~NetworkManager() override;

  // Sets active from the kit's interfaces: true when at least one reports itself active.
  // Stays false while the kit cannot be reached.
  void update();

  // True when a network interface was active at the last update().
  bool active = false;

  // Drops the single manager (tests).
  static void reset();

 private:
  std::shared_ptr<device::NetworkInfo> kit_;
  static inline std::unique_ptr<NetworkManager> instance_;
  static inline bool creating_ = false;
};
