// What a UI pointer notification carries: the pointer, where it is, and what it pressed.
#pragma once

#include <glm/glm.hpp>

namespace eng {

class GameObject;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// Positions are screen pixels, (0, 0) at the bottom-left. Object pointers are valid for
// the duration of the call that receives the event (keep a Ref to hold on to one).
struct PointerEventData {
  // The finger id of a touch; the mouse is finger 0 (it stands in for the first touch).
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  glm::vec2 position{0.f};
  glm::vec2 delta{0.f};          // movement since the previous frame
  glm::vec2 pressPosition{0.f};  // where the current press began
  // Wheel notches this frame: +y away from the user, +x to the right.
  glm::vec2 scrollDelta{0.f};

  GameObject* pointerCurrentRaycast = nullptr;  // the topmost element under the pointer
  GameObject* pointerEnter = nullptr;           // the element the pointer entered last
  GameObject* pointerPress = nullptr;           // the object that took the press (or null)
  GameObject* rawPointerPress = nullptr;        // the element hit when the press began
  GameObject* pointerDrag = nullptr;            // the object that receives drags of this press
  bool dragging = false;                        // a drag has begun (threshold passed)
  bool eligibleForClick = false;                // a release now would still be a click
  // Set false in an initialize-potential-drag handler to start dragging on the first move.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;  // unscaled seconds of the last click
};

}  // namespace eng
