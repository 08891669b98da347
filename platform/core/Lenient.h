#pragma once

#include <QString>

namespace core::lenient {

// Reads a number the way a lenient script runtime does: empty or blank text is 0, text that is
// not a number is NaN, "0x" prefixes read as hexadecimal.
double toNumber(const QString& text);
// Truncates toward zero; NaN and infinities give 0.
int toInt(const QString& text);
int toInt(double value);

}  // namespace core::lenient
