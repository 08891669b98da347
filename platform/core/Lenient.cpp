/*
 * Converts text to numbers without ever failing: unreadable text becomes NaN, which toInt() in
 * turn makes 0.
 */
#include "core/Lenient.h"

#include <cmath>
#include <limits>

namespace core::lenient {

double toNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  bool ok = false;
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    const qulonglong v = t.mid(2).toULongLong(&ok, 16);
    return ok ? static_cast<double>(v) : std::numeric_limits<double>::quiet_NaN();
  }
  const double v = t.toDouble(&ok);
  return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

int toInt(double value) {
  if (!std::isfinite(value)) return 0;
  const double t = std::trunc(value);
  // Wrap like a 32-bit integer conversion.
  const double m = std::fmod(t, 4294967296.0);
  // fmod keeps the sign, so both ends need a correction: 4294967295 becomes -1, and -3000000000
  // becomes 1294967296. The result then fits an int.
  long long v = static_cast<long long>(m);
  if (v >= 2147483648LL) v -= 4294967296LL;
  if (v < -2147483648LL) v += 4294967296LL;
  return static_cast<int>(v);
}

int toInt(const QString& text) { return toInt(toNumber(text)); }

}  // namespace core::lenient
