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
  if (n <= 0) return "0";
  // A program that switched LC_NUMERIC would get its own separator from printf.
  const char* point = std::localeconv()->decimal_point;
  if (point && *point && std::strcmp(point, ".") != 0) {
    if (const char* at = std::strstr(buffer, point)) {
      std::string text(buffer, static_cast<size_t>(at - buffer));
      text += '.';
      text += at + std::strlen(point);
      return text;
    }
  }
  return std::string(buffer, static_cast<size_t>(n));
}
