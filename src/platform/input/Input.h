// Pointer, touch, key, button and axis state of the current frame, and the feed that fills it.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/InputTypes.h"

namespace eng {

// Process-wide input state, read by game code and the UI during a frame.
//
// Feed side (the window layer, the input script, tests), once per frame in this order:
//   Input::BeginFrame();  then Feed... for every event of the frame;  then the frame runs.
// A press and its release fed in the same frame are reported over two frames (held and
// "down" in the first, "up" in the second), so a quick tap is never lost.
//
// The mouse and the touches stand in for each other:
//   - with no finger on the screen, the left mouse button is touch 0 (Began on the press
//     frame, Moved or Stationary while held, Ended on the release frame);
//   - the first finger to come down drives mouse button 0 and mousePosition.
// Every touch keeps the point where it came down (Touch::pressPosition): the position fed
// with its press, so a finger that comes down and moves within one frame reports both.
class Input {
 public:
  // Touches of this frame, including those that ended in it.
  static int touchCount();
  // 0 <= index < touchCount().
  static Touch GetTouch(int index);

  // Mouse buttons 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  // Wheel notches this frame: +y away from the user, +x to the right.
  static glm::vec2 mouseScrollDelta();

  // Named buttons: "Fire1" (left mouse or first touch, space, gamepad A), "Fire2" (right
  // mouse, gamepad B), "Submit" (return, gamepad A), "Cancel" (escape, gamepad B). An
  // unknown name logs an error once and reads as not pressed.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // Named axes: "Mouse ScrollWheel" (0.1 per wheel notch, positive away from the user),
  // "Horizontal" and "Vertical" (MoveDirection). Unknown names log once and read 0.
  static float GetAxis(std::string_view name);

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  // -1..1; sticks positive right and up, triggers 0..1. Raw values, no dead zone.
  static float GetGamepadAxis(GamepadAxis axis);
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);

  // The steering direction from WASD, the arrow keys, the d-pad and the left stick
  // (radial dead zone kStickDeadZone, rescaled beyond it); length at most 1.
  static glm::vec2 MoveDirection();
  static constexpr float kStickDeadZone = 0.2f;

  // Feed side. Positions in pixels, (0, 0) at the bottom-left of the picture.
  static void BeginFrame();
  static void FeedMouseButton(int button, bool down);
  static void FeedMouseMove(float x, float y);
  static void FeedWheel(float notchesX, float notchesY);
  // `id` is any id the source gives a finger; the phase is Began, Moved, Ended or Canceled.
  static void FeedFinger(int64_t id, TouchPhase phase, float x, float y);
  static void FeedKey(Key key, bool down);
  static void FeedGamepadAxis(GamepadAxis axis, float value);
  static void FeedGamepadButton(GamepadButton button, bool down);
  // Focus lost: touches are canceled, buttons, keys and sticks released.
  static void CancelAll();

  static void ResetForTests();
};

}  // namespace eng
