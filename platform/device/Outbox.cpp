/*
 * Picks numbered file names in one folder and passes notices on to an optional sink.
 */
#include "device/Outbox.h"

#include "core/Files.h"

namespace device {

Outbox::Outbox(QString folder, NoticeSink notice) : folder_(std::move(folder)), notice_(std::move(notice)) {}

void Outbox::notice(const QString& text) const {
  if (notice_) notice_(text);
}

// Creates and reserves nothing: until the caller writes the file, a second call returns the same
// path. Gaps are refilled, and after 9999 the number grows to five digits.
QString Outbox::nextFreePath(const QString& prefix, const QString& suffix) const {
  for (int n = 1;; ++n) {
    const QString path = QStringLiteral("%1/%2-%3%4").arg(folder_, prefix).arg(n, 4, 10, QLatin1Char('0')).arg(suffix);
    if (!core::files::exists(path)) return path;
  }
}

}  // namespace device
