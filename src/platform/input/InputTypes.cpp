// Names of the keys as data files write them.
#include "platform/input/InputTypes.h"

#include <cstddef>

namespace eng {
namespace {
// In the order of Key.
constexpr const char* kKeyNames[] = {
    "W", "A", "S", "D",
    "Up", "Down", "Left", "Right",
    "Space", "Return", "Escape", "Tab", "Backspace", "LeftShift",
    "Backquote", "F11",
};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
}  // namespace

const char* KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < static_cast<size_t>(Key::Count) ? kKeyNames[i] : "?";
}

bool KeyFromName(const std::string& name, Key& out) {
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i)
    if (name == kKeyNames[i]) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

}  // namespace eng
