// Scripted pointer, key and wheel events fed to the input at given frame numbers.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/TypeInfo.h"
#include "platform/input/InputTypes.h"

namespace eng {

// A script is a JSON file (comments allowed):
//
//   { "events": [
//       { "frame": 10, "type": "tap", "frac": [0.5, 0.12] },
//       { "frame": 30, "type": "pointerDown", "pos": [270, 200] },
//       { "frame": 31, "type": "pointerMove", "pos": [300, 260] },
//       { "frame": 40, "type": "pointerUp" },
//       { "frame": 50, "type": "drag", "frac": [0.5, 0.2], "toFrac": [0.5, 0.4], "frames": 20 },
//       { "frame": 80, "type": "keyHold", "key": "W", "frames": 60 },
//       { "frame": 90, "type": "keyDown", "key": "Space" },
//       { "frame": 91, "type": "keyUp", "key": "Space" },
//       { "frame": 95, "type": "wheel", "notches": -1 }
//   ] }
//
// Each event:
//   "frame"    the frame number it is fed in (0 = the first frame), required;
//   "type"     pointerDown, pointerMove, pointerUp: the pointer goes down, moves, comes up;
//              tap: down at `frame`, up one frame later, at the same place;
//              drag: down at `frame` at the start, straight moves over the next `frames`
//              frames to the end, up one frame after that;
//              keyDown, keyUp: a key (names as Key: W A S D Up Down Left Right Space
//              Return Escape Tab Backspace LeftShift Backquote F11);
//              keyHold: the key goes down at `frame` and up `frames` frames later;
//              wheel: mouse-wheel notches (`notches`: a number for y, or [x, y]).
//   "pos"      [x, y] in pixels, (0, 0) at the bottom-left; or
//   "frac"     [x, y] in fractions 0..1 of the screen (resolved when fed);
//              "to" / "toFrac" give the end of a drag the same way.
//              Down, move, tap and drag need a position; up may leave it out (it comes
//              up where the pointer is).
//   "button"   0 left (default), 1 right, 2 middle: the mouse button of a pointer event;
//   "finger"   0..9: makes a pointer event a touch of that finger instead of the mouse;
//   "frames"   the length of a drag or keyHold in frames (>= 1, default 10 and 1).
// A script holds at most kMaxEvents events once taps, drags and holds are expanded, and
// nothing happens after frame kMaxFrame (about 46 hours at 60 frames a second).
// Events of the same frame are fed in file order. Any other key, a wrong type of value or
// an unknown name is a DataError naming the file and the JSON path.
class InputScript {
 public:
  static InputScript LoadFile(const std::string& path);
  static InputScript LoadText(const std::string& text, const std::string& file);

  static constexpr size_t kMaxEvents = 1000000;
  static constexpr long long kMaxFrame = 10000000;

  // Feeds the events of `frame` into Input; call after Input::BeginFrame. `screen` is the
  // picture size that fractions refer to.
  void Feed(long long frame, const glm::vec2& screen) const;

  bool empty() const { return events_.empty(); }
  // The frame of the last event (-1 when empty).
  long long lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

 private:
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Wheel };
  struct Event {
    long long frame = 0;
    Kind kind = Kind::PointerDown;
    bool hasPos = false;
    bool fraction = false;
    glm::vec2 pos{0.f};
    int button = 0;
    int finger = -1;  // -1: the mouse
    Key key = Key::Space;
    glm::vec2 wheel{0.f};
  };
  static InputScript Read(const Json& root, const std::string& file);

  std::vector<Event> events_;  // sorted by frame, file order within a frame
};

}  // namespace eng
