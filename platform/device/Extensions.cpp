/*
 * Keeps in-process extensions as factories by id and runs their native functions by name. A
 * registered factory builds the context, whose functions then answer calls until dispose() ends it
 * for good.
 */
#include "device/Extensions.h"

namespace device {

void ExtensionContext::sendStatus(const QString& code, const QString& level) {
  if (isDisposed()) return;
  StatusEvent e(code, level);
  dispatchEvent(e);
}

void ExtensionRegistry::registerExtension(const QString& extensionId, Factory factory) {
  factories_[extensionId] = std::move(factory);
}

void ExtensionRegistry::unregisterExtension(const QString& extensionId) { factories_.erase(extensionId); }

std::shared_ptr<ExtensionContext> ExtensionRegistry::createContext(const QString& extensionId,
                                                                   const QString& contextType) {
  auto it = factories_.find(extensionId);
  // An id registered with an empty factory counts as absent, since invoking an empty std::function
  // would throw.
  if (it == factories_.end() || !it->second) return nullptr;
  return it->second(contextType);
}

QVariant FunctionContext::call(const QString& name, const QVariantList& args) {
  if (disposed_) throw std::logic_error("The extension context has been disposed.");
  auto it = functions_.find(name);
  if (it == functions_.end()) throw ArgumentError("The native function \"" + name.toStdString() + "\" does not exist.");
  // The function may replace itself or dispose the context while it runs.
  const Function fn = it->second;
  return fn(args);
}

void FunctionContext::dispose() {
  // The flag goes up before the functions are dropped, and nothing lowers it again, so later calls
  // end in logic_error rather than ArgumentError.
  disposed_ = true;
  functions_.clear();
  removeEventListeners();
}

}  // namespace device
