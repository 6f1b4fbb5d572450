#pragma once

namespace cmn {

// Reads a decimal number in the C locale: optional sign, digits, an optional
// fraction and exponent. "nan", "inf" and hexadecimal are no number, and a
// value too large for a double is no number either. On success sets `value`
// and, when `end` is given, points it past the number.
bool ParseDecimal(const char* text, double& value, const char** end = nullptr);

// Like atof: skips leading blanks, then reads the number; 0.0 when none.
double DecimalToFloat(const char* text);

} // namespace cmn
