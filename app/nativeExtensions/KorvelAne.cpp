/*
 * Forwards player commands and device queries by function name to a native extension context and
 * turns its status events into COMPLETE or ERROR. The constructor gets a context or throws, so
 * context_ is null only after dispose, and control and getText check for that before each call.
 */
#include "nativeExtensions/KorvelAne.h"

#include <stdexcept>

#include "device/Services.h"

KorvelAne::KorvelAne() {
  context_ = device::Services::extensions().createContext(EXTENSION_ID, CONTEXT_TYPE);
  if (!context_) throw std::runtime_error("Player Ane not supported for this plateform.");
  context_->addEventListener(device::StatusEvent::STATUS, this, &KorvelAne::onStatus);
}

KorvelAne::~KorvelAne() {
  if (context_) context_->removeEventListenersOf(this);
}

void KorvelAne::onStatus(device::StatusEvent& e) {
  // A level other than exactly "SUCCESS" is reported as a failure.
  dispatchEventWith(e.level == QLatin1String("SUCCESS") ? COMPLETE : ERROR);
}

void KorvelAne::control(const QString& function) {
  if (!context_) return;
  // Only ArgumentError is absorbed; another exception type would reach the caller.
  try {
    context_->call(function);
  } catch (const device::ArgumentError&) {
  }
}

QString KorvelAne::getText(const QString& function) {
  if (!context_) return QString();
  try {
    return context_->call(function).toString();
  } catch (const device::ArgumentError&) {
    return QString();
  }
}

void KorvelAne::play() { control(QStringLiteral("play")); }
void KorvelAne::pause() { control(QStringLiteral("pause")); }
void KorvelAne::next() { control(QStringLiteral("next")); }
void KorvelAne::previous() { control(QStringLiteral("previous")); }
void KorvelAne::stop() { control(QStringLiteral("stop")); }
void KorvelAne::togglePlay() { control(QStringLiteral("togglePlay")); }
void KorvelAne::togglePlayAll() { control(QStringLiteral("togglePlayAll")); }

QString KorvelAne::getBrand() { return getText(QStringLiteral("getBrand")); }
QString KorvelAne::getModel() { return getText(QStringLiteral("getModel")); }

void KorvelAne::dispose() {
  if (!context_) return;
  // Listeners go first, so a status sent during disposal is no longer passed on.
  context_->removeEventListenersOf(this);
  context_->dispose();
  context_.reset();
}
