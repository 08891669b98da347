/*
 * Passes a folder path to a native extension through one context shared by all instances.
 */
#include "device/MobileBackup.h"

#include <QMetaType>

#include "device/Services.h"

MobileBackup::MobileBackup() {
  if (!context_) context_ = device::Services::extensions().createContext(EXTENSION_ID, CONTEXT_TYPE);
}

bool MobileBackup::doNotBackup(const QString& path) {
  if (!context_) return false;
  try {
    const QVariant answer = context_->call(QStringLiteral("doNotBackup"), {path});
    // The type is checked as well because toBool() alone would also turn a non-zero number into
    // true.
    return answer.metaType() == QMetaType::fromType<bool>() && answer.toBool();
  } catch (const device::ArgumentError&) {
    return false;
  }
}

void MobileBackup::reset() {
  if (context_) context_->dispose();
  context_.reset();
}
