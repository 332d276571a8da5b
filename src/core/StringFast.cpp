// The reusable text buffer: UTF-8 in and out, growth, and the number writer.
#include "core/StringFast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Room the number writer reserves: a sign, the 19 digits of a 64-bit integer and a point.
constexpr int kNumberReserve = 32;

// Reads one code point from [p, end) and advances p; malformed input yields U+FFFD and
// consumes one byte.
char32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end) {
  const unsigned char lead = *p;
  if (lead < 0x80) {
    ++p;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++p;
    return kReplacement;
  }
  if (end - p <= extra) {
    ++p;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      ++p;
      return kReplacement;
    }
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++p;
    return kReplacement;
  }
  p += extra + 1;
  return cp;
}

// Writes an ASCII word at out and returns the number of characters written.
int WriteAscii(char16_t* out, const char* word) {
  int n = 0;
  for (; word[n] != 0; ++n) out[n] = static_cast<char16_t>(word[n]);
  return n;
}

int Utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Nearest integer of a non-negative double, exact halves to the even one; saturates at the
// largest 64-bit integer.
std::int64_t RoundHalfEvenToInt64(double d) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(d < kLimit)) return INT64_MAX;
  const double floor = std::floor(d);
  const double fraction = d - floor;
  auto n = static_cast<std::int64_t>(floor);
  if (fraction > 0.5 || (fraction == 0.5 && (n & 1) != 0)) ++n;
  return n;
}

}  // namespace

StringFast::StringFast(int initialCapacity)
    : m_buffer(std::make_unique<char16_t[]>(static_cast<std::size_t>(std::max(initialCapacity, 0)))),
      m_charsCapacity(std::max(initialCapacity, 0)) {}

StringFast& StringFast::Clear() {
  m_bufferPos = 0;
  m_isStringGenerated = false;
  return *this;
}

StringFast& StringFast::Append(const std::string& value) {
  m_isStringGenerated = false;
  const auto* begin = reinterpret_cast<const unsigned char*>(value.data());
  const auto* end = begin + value.size();
  int units = 0;
  for (const unsigned char* p = begin; p < end;) units += Utf16Units(DecodeUtf8(p, end));
  ReallocateIFN(units);
  for (const unsigned char* p = begin; p < end;) {
    const char32_t cp = DecodeUtf8(p, end);
    if (cp >= 0x10000) {
      m_buffer[m_bufferPos++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      m_buffer[m_bufferPos++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      m_buffer[m_bufferPos++] = static_cast<char16_t>(cp);
    }
  }
  return *this;
}

StringFast& StringFast::Append(float valueF) {
  m_isStringGenerated = false;
  ReallocateIFN(kNumberReserve);
  if (valueF == 0.0f) {
    m_buffer[m_bufferPos++] = u'0';
    return *this;
  }
  if (std::isnan(valueF)) {
    m_bufferPos += WriteAscii(m_buffer.get() + m_bufferPos, "NaN");
    return *this;
  }
  if (valueF < 0.0f) m_buffer[m_bufferPos++] = u'-';
  if (std::isinf(valueF)) {
    m_bufferPos += WriteAscii(m_buffer.get() + m_bufferPos, "Infinity");
    return *this;
  }

  // Scale small values up to seven significant digits; e counts the digits after the point.
  double d = std::fabs(static_cast<double>(valueF));
  int e = 0;
  while (d < 1000000.0) {
    d *= 10.0;
    ++e;
  }
  std::int64_t n = RoundHalfEvenToInt64(d);
  // Tiny values need "0." and e - 7 zeros before their digits: more than the usual room.
  if (e + 3 > kNumberReserve) ReallocateIFN(e + 3);
  char16_t* const out = m_buffer.get();

  // Digits come out least significant first; trailing zeros of the fraction are dropped.
  const int start = m_bufferPos;
  bool trailingZeros = true;
  do {
    const int digit = static_cast<int>(n % 10);
    n /= 10;
    trailingZeros = trailingZeros && digit == 0 && e > 0;
    if (trailingZeros) {
      --e;
    } else {
      out[m_bufferPos++] = static_cast<char16_t>(u'0' + digit);
      --e;
      if (e == 0) out[m_bufferPos++] = u'.';
    }
  } while (n != 0 || e >= 0);
  std::reverse(out + start, out + m_bufferPos);
  return *this;
}

const std::string& StringFast::ToString() {
  if (m_isStringGenerated) return m_stringGenerated;
  m_stringGenerated.clear();
  for (int i = 0; i < m_bufferPos; ++i) {
    char32_t cp = m_buffer[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < m_bufferPos && m_buffer[i + 1] >= 0xDC00 &&
        m_buffer[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (m_buffer[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    EncodeUtf8(cp, m_stringGenerated);
  }
  m_isStringGenerated = true;
  return m_stringGenerated;
}

void StringFast::ReallocateIFN(int nbCharsToAdd) {
  if (m_bufferPos + nbCharsToAdd <= m_charsCapacity) return;
  const int capacity = std::max(m_charsCapacity + nbCharsToAdd, 2 * m_charsCapacity);
  auto grown = std::make_unique<char16_t[]>(static_cast<std::size_t>(capacity));
  std::copy(m_buffer.get(), m_buffer.get() + m_bufferPos, grown.get());
  m_buffer = std::move(grown);
  m_charsCapacity = capacity;
}
