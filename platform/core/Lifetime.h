#pragma once

#include <memory>

namespace core {

// A token that dies with its holder. Listeners, posted tasks and timers registered on behalf of
// an object hold it weakly, so nothing they carry outlives the object that asked for them.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;

  // Weak handle that expires when this object is destroyed or calls endLifetime().
  std::weak_ptr<void> lifeToken() const { return token_; }

  // Drops every listener, task and timer registered on behalf of this object.
  void endLifetime() { token_ = std::make_shared<char>(0); }

 private:
  std::shared_ptr<char> token_;
};

}  // namespace core
