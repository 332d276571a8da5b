// A reusable 16-bit character buffer that assembles short texts without per-call garbage.
#pragma once

#include <memory>
#include <string>

// Growable text buffer. Every operation but ToString returns the buffer itself so calls chain.
// Characters are held as UTF-16 code units; strings go in and come out as UTF-8.
class StringFast {
 public:
  // Empty buffer with room for initialCapacity characters (negative counts as 0).
  explicit StringFast(int initialCapacity);

  // Forgets the content (m_bufferPos <- 0) and invalidates the cached text; storage stays.
  StringFast& Clear();
  // Appends the characters of value (UTF-8; malformed bytes become U+FFFD).
  StringFast& Append(const std::string& value);
  // Appends valueF with the number writer: up to seven significant digits below one
  // million, the rounded integer from one million up, "." as the point, never an exponent.
  // NaN and infinities read "NaN", "Infinity", "-Infinity"; integers past 2^63 saturate.
  StringFast& Append(float valueF);

  // The content as UTF-8. The returned object is the cached text: it stays the same,
  // unchanged object until the next Clear or Append, which may rewrite it in place.
  const std::string& ToString();

  // Grows the storage when nbCharsToAdd more characters would not fit: the new capacity is
  // max(capacity + nbCharsToAdd, 2 * capacity). Content is kept.
  void ReallocateIFN(int nbCharsToAdd);

  // Read access for callers that check the buffer's state.
  int Length() const { return m_bufferPos; }
  int Capacity() const { return m_charsCapacity; }
  bool IsStringGenerated() const { return m_isStringGenerated; }

 private:
  std::string m_stringGenerated;
  bool m_isStringGenerated = false;
  std::unique_ptr<char16_t[]> m_buffer;
  int m_bufferPos = 0;
  int m_charsCapacity = 0;
};
