#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/EventDispatcher.h"

namespace device {

// Raised by a context's call when the extension has no native function of that name.
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A status report of an extension's native side, dispatched on its context.
class StatusEvent : public core::Event {
 public:
  static inline const std::string STATUS = "status";
  StatusEvent(QString c, QString l) : core::Event(STATUS, false), code(std::move(c)), level(std::move(l)) {}
  CORE_EVENT_CLONE(StatusEvent)

  QString code;
  QString level;
};

// An open connection to one native extension.
class ExtensionContext : public core::EventDispatcher {
 public:
  // Calls the native function name with args and answers its result (an invalid QVariant when
  // it answers nothing). Throws ArgumentError when the function does not exist, and
  // std::logic_error after dispose().
  virtual QVariant call(const QString& name, const QVariantList& args = {}) = 0;
  // Releases the context; its listeners go with it.
  virtual void dispose() = 0;
  virtual bool isDisposed() const = 0;

  // Native side: dispatches a StatusEvent (nothing after dispose()).
  void sendStatus(const QString& code, const QString& level);
};

// Opens extension contexts by extension id.
class Extensions {
 public:
  virtual ~Extensions() = default;
  // A context of contextType, or nullptr when the extension is not present or refuses it.
  virtual std::shared_ptr<ExtensionContext> createContext(const QString& extensionId, const QString& contextType) = 0;
};

// Extensions implemented inside the process, by id. Empty unless a host or a test registers one,
// so on this machine no extension is present by default.
class ExtensionRegistry : public Extensions {
 public:
  // Makes a context for a context type, or nullptr to refuse it.
  using Factory = std::function<std::shared_ptr<ExtensionContext>(const QString& contextType)>;

  void registerExtension(const QString& extensionId, Factory factory);
  void unregisterExtension(const QString& extensionId);
  bool has(const QString& extensionId) const { return factories_.count(extensionId) > 0; }

  std::shared_ptr<ExtensionContext> createContext(const QString& extensionId, const QString& contextType) override;

 private:
  std::map<QString, Factory> factories_;
};

// A context whose native functions are plain C++ functions, for in-process extensions.
class FunctionContext : public ExtensionContext {
 public:
  using Function = std::function<QVariant(const QVariantList& args)>;

  void setFunction(const QString& name, Function fn) { functions_[name] = std::move(fn); }
  void removeFunction(const QString& name) { functions_.erase(name); }

  QVariant call(const QString& name, const QVariantList& args = {}) override;
  void dispose() override;
  bool isDisposed() const override { return disposed_; }

 private:
  std::map<QString, Function> functions_;
  bool disposed_ = false;
};

}  // namespace device
