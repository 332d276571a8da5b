// OnScreenJoystick: pointer and steering-key input turned into a clamped direction vector.
#include "platform/ui/OnScreenJoystick.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace eng {

// Turns a pointer position or the steering keys into a direction no longer than 1 and moves the
// handle to match. Pointer events and OnFrame both feed ApplyInput, which applies the dead zone
// and the clamp. A held pointer takes precedence, because OnFrame returns early while pointerId_
// is not negative.
void OnScreenJoystick::SetupJoystick() {
  handleRange = std::abs(handleRange);
  deadZone = std::abs(deadZone);
  if (RectTransform* bg = background.Get()) bg->pivot = glm::vec2(0.5f);
  if (RectTransform* h = handle.Get()) {
    h->anchorMin = h->anchorMax = glm::vec2(0.5f);
    h->pivot = glm::vec2(0.5f);
    h->anchoredPosition = glm::vec2(0.f);
  }
}

void OnScreenJoystick::ApplyInput(const glm::vec2& raw) {
  const float length = glm::length(raw);
  // The dead zone is tested on the raw length: (0.3, 0.4) passes unchanged with a dead zone of
  // 0.2, while (3, 4) is scaled to (0.6, 0.8).
  input = length > deadZone ? (length > 1.f ? raw / length : raw) : glm::vec2(0.f);
  RectTransform* bg = background.Get();
  RectTransform* h = handle.Get();
  if (bg && h) h->anchoredPosition = input * (bg->Size() * 0.5f) * handleRange;
}

void OnScreenJoystick::OnPointerDown(PointerEventData& e) {
  pointerId_ = e.pointerId;
  keysDriving_ = false;
  OnDrag(e);
}

void OnScreenJoystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void OnScreenJoystick::OnDrag(PointerEventData& e) {
  RectTransform* bg = background.Get();
  if (!bg) return;
  const glm::vec2 half = bg->Size() * 0.5f;
  const Canvas* canvas = bg->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  // Converts canvas units to pixels to match the event position. A half size of 100 at scale 1.5
  // is 150 pixels, so a pointer 75 pixels right of centre gives 0.5.
  const glm::vec2 radius = half * scale;
  if (radius.x <= 0.f || radius.y <= 0.f) {
    ApplyInput(glm::vec2(0.f));
    return;
  }
  const glm::vec2 centre = bg->LocalToScreenPoint(bg->rect().center());
  ApplyInput((e.position - centre) / radius);
}

void OnScreenJoystick::OnPointerUp(PointerEventData&) {
  pointerId_ = -1;
  input = glm::vec2(0.f);
  if (RectTransform* h = handle.Get()) h->anchoredPosition = glm::vec2(0.f);
}

glm::vec2 OnScreenJoystick::ScreenPointToAnchoredPosition(const glm::vec2& screenPoint) const {
  const RectTransform* own = gameObject().GetComponent<RectTransform>();
  glm::vec2 local;
  if (!own || !own->ScreenPointToLocalPoint(screenPoint, local)) return glm::vec2(0.f);
  const UiRect r = own->rect();
  glm::vec2 anchor(0.f);
  if (const RectTransform* bg = background.Get()) anchor = bg->anchorMin + bg->pivot * (bg->anchorMax - bg->anchorMin);
  // Measures from the rectangle's lower-left corner, then from the background's anchor point, as
  // anchoredPosition does.
  return local - r.min() - anchor * r.size();
}

void OnScreenJoystick::OnFrame() {
  if (!followMoveKeys || pointerId_ >= 0) return;
  const glm::vec2 keys = MoveKeysAllowed() ? Input::MoveDirection() : glm::vec2(0.f);
  if (keys != glm::vec2(0.f)) {
    ApplyInput(keys);
    keysDriving_ = true;
  } else if (keysDriving_) {
    keysDriving_ = false;
    PointerEventData release;
    // The qualified name runs the base release even if a derived joystick overrides the handler.
    OnScreenJoystick::OnPointerUp(release);
  }
}

void OnScreenJoystick::OnDisable() {
  // A leftover pointer id would make OnFrame ignore the keys after the joystick is enabled again.
  pointerId_ = -1;
  keysDriving_ = false;
}

}  // namespace eng
