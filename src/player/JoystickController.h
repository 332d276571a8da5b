// Turns the joystick's direction into a camera-relative push and facing of the avatar's body.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/SharedRefs.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraComponent.h"

// Each frame the joystick's direction (rotated by the camera's yaw, so "up" points where the
// camera looks on the ground) becomes targetVelocity, an acceleration of speed x speedFactor
// at full deflection, and the facing eases toward it. Each physics step, while active, the
// acceleration is applied to rb (independent of mass) and rb is turned to targetRotation.
// The body's drag is what bounds its speed. With no joystick published in joystickRef, or
// one that is not activated, the avatar is not pushed; nor while a panel is open or the
// game is not in play (PanelNavigator::PlayHasControls), whatever the joystick reads.
class JoystickController : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<JoystickController>& t);

  eng::Ref<JoystickRef> joystickRef;  // where the joystick is found
  float speed = 30.f;                 // acceleration at full deflection, units / s^2
  bool normalized = false;            // full speed at any deflection beyond the dead zone
  bool active = true;                 // whether the controller moves the avatar
  eng::Ref<eng::Rigidbody> rb;        // the avatar's body, taken on creation
  glm::vec3 targetVelocity{0.f};      // the acceleration for the next physics step
  glm::vec2 inputDirection{0.f};      // the camera-relative direction of this frame
  glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};  // the facing the body is turned to
  eng::Ref<eng::Camera> mainCam;      // whose yaw defines "up" on the joystick
  float initialSpeed = 0.f;           // speed on creation, restored by ResetSpeed
  float speedFactor = 1.f;            // multiplier on speed

  // Stops moving the avatar (it slows down under its own drag).
  void DeactiveController();
  // Clears the joystick's input, then moves the avatar again: nothing moves until the
  // joystick is deflected anew.
  void ActiveController();
  void ChangeSpeed(float newSpeed) { speed = newSpeed; }
  void ResetSpeed() { speed = initialSpeed; }
  void SetSpeedFactor(float value) { speedFactor = value; }

  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
};
