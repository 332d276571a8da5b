// The on-screen joystick base: a background and a handle that report a direction vector.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/UiEventHandlers.h"

namespace eng {

class RectTransform;

// Put it on the joystick's touch area (an object with a RectTransform and an Image that
// is a pointer target) on a screen canvas; `background` is usually a child of it and
// `handle` a child of the background. The contract:
//   - while a pointer is down or dragging, input = (pointer - background centre, in
//     pixels) / (background half size x the canvas scale factor); a length not above
//     deadZone gives zero, a length above 1 is scaled to 1; the handle sits at
//     input x half size x handleRange from the background's centre;
//   - releasing the pointer zeroes input and re-centres the handle;
//   - Direction() is input.
// While no pointer holds it and followMoveKeys is set, the keyboard and gamepad steering
// (Input::MoveDirection) drive input the same way, and zero it when they are let go or
// when MoveKeysAllowed() turns false.
//
// Derived joysticks override the handlers and call the base versions; one that overrides
// OnStart calls SetupJoystick(), one that overrides OnFrame calls OnScreenJoystick::OnFrame().
class OnScreenJoystick : public Component,
                         public IPointerDownHandler,
                         public IInitializePotentialDragHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
 public:
  Ref<RectTransform> background;
  Ref<RectTransform> handle;
  float handleRange = 1.f;  // >= 0 after setup
  float deadZone = 0.f;     // >= 0 after setup, in input units (0..1)
  glm::vec2 input{0.f};
  bool followMoveKeys = true;

  glm::vec2 Direction() const { return input; }
  float Horizontal() const { return input.x; }
  float Vertical() const { return input.y; }

  // The anchored position (relative to the background's current anchors) that puts the
  // background's pivot on a screen point, inside this joystick's own rectangle.
  glm::vec2 ScreenPointToAnchoredPosition(const glm::vec2& screenPoint) const;

  void OnPointerDown(PointerEventData& eventData) override;  // computes input as a drag does
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  // Drags start with the first move (no threshold).
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  void OnStart() override { SetupJoystick(); }
  void OnFrame() override;
  void OnDisable() override;

 protected:
  // First-frame setup: range and dead zone made non-negative, background and handle given
  // centred pivots, the handle anchored at the background's centre with zero offset.
  void SetupJoystick();
  // Sets input from a raw deflection (dead zone, clamp) and places the handle.
  void ApplyInput(const glm::vec2& raw);
  // Whether the steering keys may drive it this frame (a game can hold them back while
  // its menus have the keys); asked once per frame while no pointer holds it.
  virtual bool MoveKeysAllowed() const { return true; }

 private:
  int pointerId_ = -1;  // the pointer holding the joystick, -1: none
  bool keysDriving_ = false;
};

}  // namespace eng
