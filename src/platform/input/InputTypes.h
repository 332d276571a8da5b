// The values the input module reports: touches, keys, gamepad axes and buttons.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions in pixels, (0, 0) at the bottom-left.
struct Touch {
  // Small ids: the lowest free number when the finger comes down, kept until it lifts.
  // The mouse, standing in for a touch, is finger 0.
  int fingerId = 0;
  glm::vec2 position{0.f};
  // Movement since the previous frame; in the frame the finger came down, since it came down.
  glm::vec2 deltaPosition{0.f};
  // Where the finger came down: the position of its press event, not of the frame's end,
  // so a press and a move fed in one frame keep both points.
  glm::vec2 pressPosition{0.f};
  TouchPhase phase = TouchPhase::Began;
};

// The keys the game and the tools read.
enum class Key {
  W, A, S, D,
  Up, Down, Left, Right,
  Space, Return, Escape, Tab, Backspace, LeftShift,
  Backquote, F11,
  Count
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};

// Key names as data files write them ("W", "Up", "Space", "Backquote", "F11", ...).
const char* KeyName(Key key);
bool KeyFromName(const std::string& name, Key& out);

}  // namespace eng
