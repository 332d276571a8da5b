// The default float-to-text conversion, independent of the process locale.
#include "core/FloatText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

std::string FloatToText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.f ? "Infinity" : "-Infinity";
  if (value == 0.f) return "0";
  // "%.7G" is exactly the general format: 7 significant digits, trailing zeros removed,
  // scientific notation when the exponent is below -4 or at least 7.
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  std::string text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  // A program that switched LC_NUMERIC would get its own separator from printf.
  const char* point = std::localeconv()->decimal_point;
  const size_t pointLength = point ? std::strlen(point) : 0;
  if (pointLength > 0 && std::strcmp(point, ".") != 0) {
    const size_t at = text.find(point);
    if (at != std::string::npos) text.replace(at, pointLength, ".");
  }
  return text;
}
