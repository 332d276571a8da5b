// The default text of a float: general format, at most 7 significant digits.
#pragma once

#include <string>

// 3 -> "3", 1.2 -> "1.2", 0.0001 -> "0.0001", 0.00001 -> "1E-05", 12345678 -> "1.234568E+07".
// Fixed notation while the decimal exponent lies in -5 < e < 7, otherwise "d.dddE+XX" with at
// least two exponent digits; trailing zeros never shown. The decimal separator is always ".",
// whatever the process locale. -0 is written "0"; NaN "NaN"; infinities "Infinity", "-Infinity".
std::string FloatToText(float value);
