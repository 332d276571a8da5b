// The game's floating joystick: jumps under the finger, changes colour while held, rests when let go.
#include "player/CustomJoystick.h"

#include "flow/PanelNavigator.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"
#include "player/SetAnchor.h"

// Carries the touch joystick from press to release. OnPointerDown moves the background to the
// touch before the base class handles the press, and OnPointerUp lets the base finish before
// restoring the rest colours and place. The activated flag gates presses and releases, while the
// trigger image's raycastTarget decides whether the area can be hit; Hide, Show, Disable and
// Enable change both together. OnStart publishes the joystick through joysticRef, where
// JoystickController can read it.
void CustomJoystick::Describe(eng::TypeBuilder<CustomJoystick>& t) {
  t.Base<eng::OnScreenJoystick>()
      .Field("joysticRef", &CustomJoystick::joysticRef)
      .Field("backgroundInactiveColor", &CustomJoystick::backgroundInactiveColor)
      .Field("backgroundActiveColor", &CustomJoystick::backgroundActiveColor)
      .Field("handleInactiveColor", &CustomJoystick::handleInactiveColor)
      .Field("handleActiveColor", &CustomJoystick::handleActiveColor)
      .Field("inactivePos", &CustomJoystick::inactivePos)
      .Field("activated", &CustomJoystick::activated)
      .Field("triggerImage", &CustomJoystick::triggerImage)
      .Op("Hide", &CustomJoystick::Hide)
      .Op("Show", &CustomJoystick::Show)
      .Op("Disable", &CustomJoystick::Disable)
      .Op("Enable", &CustomJoystick::Enable);
}

// Replaces whatever triggerImage held, even an authored value. If this object has no Image,
// SetTouchable does nothing.
void CustomJoystick::OnCreate() { triggerImage = gameObject().GetComponent<eng::Image>(); }

void CustomJoystick::OnStart() {
  if (JoystickRef* ref = joysticRef.Get()) ref->joystick = this;
  SetupJoystick();
  Colour(backgroundInactiveColor, handleInactiveColor);
  Rest();
  mainCam = eng::Camera::Main();
}

bool CustomJoystick::MoveKeysAllowed() const { return PanelNavigator::PlayHasControls(); }

void CustomJoystick::OnDestroy() {
  if (JoystickRef* ref = joysticRef.Get())
    if (ref->joystick == this) ref->joystick = nullptr;
}

void CustomJoystick::Colour(const glm::vec4& backgroundColor, const glm::vec4& handleColor) {
  if (eng::RectTransform* bg = background.Get())
    if (auto* image = bg->gameObject().GetComponent<eng::Image>()) image->SetColor(backgroundColor);
  if (eng::RectTransform* h = handle.Get())
    if (auto* image = h->gameObject().GetComponent<eng::Image>()) image->SetColor(handleColor);
}

void CustomJoystick::Rest() {
  eng::RectTransform* bg = background.Get();
  if (!bg) return;
  SetAnchor(*bg, AnchorPresets::MiddleCenter, 0, 0);
  // Written after SetAnchor because the position counts from the anchors, and so that inactivePos
  // is the value that stands.
  bg->anchoredPosition = inactivePos;
}

void CustomJoystick::SetTouchable(bool touchable) {
  if (eng::Image* image = triggerImage.Get()) image->raycastTarget = touchable;
}

void CustomJoystick::Hide() {
  activated = false;
  SetTouchable(false);
  if (eng::RectTransform* bg = background.Get()) bg->gameObject().SetActive(false);
}

void CustomJoystick::Show() {
  activated = true;
  SetTouchable(true);
  eng::PointerEventData fresh;
  // Stands in for a release, ending a press left over from before. It works only because activated
  // is already true; otherwise OnPointerUp would return at once.
  OnPointerUp(fresh);
  eng::RectTransform* bg = background.Get();
  if (!bg) return;
  eng::Transform& t = bg->transform();
  // Zeroed before activation, so the background does not appear at its old size before the tween
  // grows it to 1.
  t.SetLocalScale(glm::vec3(0.f));
  bg->gameObject().SetActive(true);
  eng::Tweens::Scale(t, 1.f, 1.f).SetEase(eng::Ease::OutElastic);
}

void CustomJoystick::Disable() {
  activated = false;
  SetTouchable(false);
}

void CustomJoystick::Enable() {
  activated = true;
  SetTouchable(true);
}

void CustomJoystick::OnPointerDown(eng::PointerEventData& eventData) {
  if (!activated) return;
  eng::RectTransform* bg = background.Get();
  // Anchors go first because anchoredPosition counts from them; the base handler goes last so that
  // it meets the background already under the finger.
  if (bg) SetAnchor(*bg, AnchorPresets::BottomLeft, 0, 0);
  Colour(backgroundActiveColor, handleActiveColor);
  if (bg) bg->anchoredPosition = ScreenPointToAnchoredPosition(eventData.position);
  eng::OnScreenJoystick::OnPointerDown(eventData);
}

void CustomJoystick::OnDrag(eng::PointerEventData& eventData) { eng::OnScreenJoystick::OnDrag(eventData); }

void CustomJoystick::OnPointerUp(eng::PointerEventData& eventData) {
  if (!activated) return;
  eng::OnScreenJoystick::OnPointerUp(eventData);
  Colour(backgroundInactiveColor, handleInactiveColor);
  Rest();
}
