// The game's floating joystick: jumps under the finger, changes colour while held, rests when let go.
#pragma once

#include <glm/glm.hpp>

#include "core/SharedRefs.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/OnScreenJoystick.h"

// Sits on the joystick's touch area (the object whose Image, triggerImage, takes the touches).
// At rest the background is anchored at the screen centre, offset by inactivePos; a press
// moves it under the finger (bottom-left anchors) and the deflection is measured from there.
// While `activated` is false presses and releases are ignored and the touch area is no
// pointer target; drags still reach the platform joystick. The steering keys drive it only
// while play has the controls (no panel open, the game in play: PanelNavigator).
class CustomJoystick : public eng::OnScreenJoystick {
 public:
  static void Describe(eng::TypeBuilder<CustomJoystick>& t);

  eng::Ref<JoystickRef> joysticRef;  // where this joystick publishes itself; may be empty
  glm::vec4 backgroundInactiveColor{1.f, 1.f, 1.f, 0.5f};
  glm::vec4 backgroundActiveColor{1.f, 1.f, 1.f, 0.8f};
  glm::vec4 handleInactiveColor{1.f, 1.f, 1.f, 0.6f};
  glm::vec4 handleActiveColor{1.f, 1.f, 1.f, 1.f};
  glm::vec2 inactivePos{0.f, 0.f};  // rest position of the background from the screen-centre anchor
  bool activated = true;            // touches are accepted and the direction is used
  eng::Ref<eng::Image> triggerImage;  // the touch area: the Image on this object
  eng::Ref<eng::Camera> mainCam;      // the main camera, taken on the first frame

  // Not activated, no touches, background hidden.
  void Hide();
  // Activated, touches on, input and look reset to rest, background pops in over 1 s.
  void Show();
  // Not activated, no touches; the background stays visible.
  void Disable();
  // Activated, touches on.
  void Enable();

  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnDrag(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;

  void OnCreate() override;
  void OnStart() override;
  // A joystick that goes away withdraws itself from joysticRef, so nothing reads it after.
  void OnDestroy() override;

 protected:
  // Only while play has the controls (PanelNavigator::PlayHasControls).
  bool MoveKeysAllowed() const override;

 private:
  // Colours the background's and the handle's images.
  void Colour(const glm::vec4& background, const glm::vec4& handle);
  // Back to the rest anchors and position.
  void Rest();
  void SetTouchable(bool touchable);
};
