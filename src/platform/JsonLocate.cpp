// A scanner that walks JSON text along a path without building values.
#include "platform/JsonLocate.h"

#include <cstdlib>
#include <string>

namespace eng {
namespace {

// Finds the line on which the value named by a slash-separated path starts in JSON text.
// JsonPathLine puts a scanner at the root value, lets EnterStep go down one container for each
// step of the path, and has LineAt turn the last position reached into a line number. The scanner
// is just a view and an offset that moves forward, so the text must outlive it. It checks little
// of the syntax and relies on text that has already parsed.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  size_t pos() const { return i_; }
  bool AtEnd() const { return i_ >= t_.size(); }
  // The '\0' at the end lets callers compare with a bracket, quote or colon without testing for
  // the end first.
  char Peek() const { return AtEnd() ? '\0' : t_[i_]; }
  void Next() { ++i_; }

  // Whitespace and comments.
  void SkipSpace() {
    while (!AtEnd()) {
      const char c = t_[i_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++i_;
      } else if (c == '/' && i_ + 1 < t_.size() && t_[i_ + 1] == '/') {
        while (!AtEnd() && t_[i_] != '\n') ++i_;
      } else if (c == '/' && i_ + 1 < t_.size() && t_[i_ + 1] == '*') {
        const size_t end = t_.find("*/", i_ + 2);
        i_ = end == std::string_view::npos ? t_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  // Reads the string starting here (at its quote), decoding escapes.
  std::string ReadString() {
    std::string out;
    ++i_;  // the opening quote
    while (!AtEnd() && t_[i_] != '"') {
      char c = t_[i_++];
      // A backslash that is the last character has no escape after it and is kept as it is.
      if (c != '\\' || AtEnd()) {
        out += c;
        continue;
      }
      c = t_[i_++];
      switch (c) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': AppendCodePoint(out); break;
        default: out += c; break;  // \" \\ \/
      }
    }
    // Without a closing quote this leaves the offset one past the size, which is why AtEnd tests
    // with >= and not ==.
    ++i_;  // the closing quote
    return out;
  }

  // Skips the value starting here (strings, numbers, literals, whole arrays and objects).
  void SkipValue() {
    // Counts the open brackets: for [1,{"a":2}] it goes 1, 2, 1, 0 and the loop ends after the
    // last bracket. A plain value leaves it at 0, so one pass is enough. Strings go through
    // ReadString, so brackets inside them are not counted.
    int depth = 0;
    do {
      SkipSpace();
      if (AtEnd()) return;
      const char c = t_[i_];
      if (c == '"') {
        ReadString();
      } else if (c == '{' || c == '[') {
        ++depth;
        ++i_;
      } else if (c == '}' || c == ']') {
        --depth;
        ++i_;
      } else if (c == ',' || c == ':') {
        ++i_;
      } else {
        while (!AtEnd() && !IsDelimiter(t_[i_])) ++i_;
      }
    } while (depth > 0);
  }

 private:
  static bool IsDelimiter(char c) {
    return c == ',' || c == ']' || c == '}' || c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
           c == '/';
  }
  unsigned ReadHex4() {
    // With fewer than four characters left, nothing is consumed and the code point reads as 0.
    if (i_ + 4 > t_.size()) return 0;
    const std::string digits(t_.substr(i_, 4));
    i_ += 4;
    return static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 16));
  }
  void AppendCodePoint(std::string& out) {
    unsigned cp = ReadHex4();
    if (cp >= 0xD800 && cp < 0xDC00 && i_ + 1 < t_.size() && t_[i_] == '\\' && t_[i_ + 1] == 'u') {
      i_ += 2;
      const unsigned low = ReadHex4();
      // Joins a surrogate pair, ten bits from each half: D83D and DE00 give 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::string_view t_;
  size_t i_ = 0;
};

// Moves the scanner from the container starting here to the start of its member `step`;
// false (scanner anywhere) when there is none.
bool EnterStep(Scanner& s, std::string_view step) {
  const char open = s.Peek();
  if (open != '{' && open != '[') return false;
  s.Next();
  // Stays -1 for an object, where the key decides the match instead of the position.
  long index = -1;
  if (open == '[') {
    char* end = nullptr;
    const std::string digits(step);
    index = std::strtol(digits.c_str(), &end, 10);
    // An array step must be a whole non-negative number: "", "2x" and "-1" find nothing.
    if (digits.empty() || *end != '\0' || index < 0) return false;
  }
  for (long at = 0;; ++at) {
    s.SkipSpace();
    if (s.AtEnd() || s.Peek() == '}' || s.Peek() == ']') return false;
    bool match = at == index;
    if (open == '{') {
      if (s.Peek() != '"') return false;
      match = s.ReadString() == step;
      s.SkipSpace();
      if (s.Peek() != ':') return false;
      s.Next();
    }
    // Skipped before returning, so that the position is that of the value itself, which may be on
    // a later line than its key.
    s.SkipSpace();
    if (match) return true;
    s.SkipValue();
    s.SkipSpace();
    if (s.Peek() == ',') s.Next();
  }
}

int LineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

}  // namespace

int JsonPathLine(std::string_view text, std::string_view jsonPath) {
  if (jsonPath.empty() || jsonPath[0] != '/') return 0;
  Scanner s(text);
  s.SkipSpace();
  size_t found = std::string_view::npos;
  size_t from = 1;
  for (;;) {
    const size_t slash = jsonPath.find('/', from);
    const std::string_view step =
        jsonPath.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
    if (!EnterStep(s, step)) break;
    // Stored only after a step succeeds, because a failed EnterStep leaves the scanner anywhere.
    // For "/a/9" where "a" holds three elements, the result is the line where the array starts.
    found = s.pos();
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  return found == std::string_view::npos ? 0 : LineAt(text, found);
}

}  // namespace eng
