// Turns the joystick's direction into a camera-relative push and facing of the avatar's body.
#include "player/JoystickController.h"

#include <algorithm>
#include <cmath>

#include "core/VectorUtils.h"
#include "flow/PanelNavigator.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "player/CustomJoystick.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Below this acceleration the facing is left as it is.
constexpr float kTurnThreshold = 0.1f;
// Fraction per second of the way to the new facing (times the frame time).
constexpr float kTurnRate = 20.f;

// The rotation whose forward (+Z) looks along direction, with world up.
glm::quat LookRotation(const glm::vec3& direction) {
  return glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.f, 1.f, 0.f));
}

}  // namespace

void JoystickController::Describe(eng::TypeBuilder<JoystickController>& t) {
  t.Field("joystickRef", &JoystickController::joystickRef)
      .Field("speed", &JoystickController::speed)
      .Field("normalized", &JoystickController::normalized)
      .Field("active", &JoystickController::active)
      .Field("speedFactor", &JoystickController::speedFactor)
      .Op("DeactiveController", &JoystickController::DeactiveController)
      .Op("ActiveController", &JoystickController::ActiveController)
      .Op("ChangeSpeed", &JoystickController::ChangeSpeed)
      .Op("ResetSpeed", &JoystickController::ResetSpeed)
      .Op("SetSpeedFactor", &JoystickController::SetSpeedFactor);
}

void JoystickController::OnCreate() {
  rb = gameObject().GetComponent<eng::Rigidbody>();
  if (!rb) rb = gameObject().GetComponentInParent<eng::Rigidbody>();
  mainCam = eng::Camera::Main();
  targetRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
  initialSpeed = speed;
}

void JoystickController::DeactiveController() { active = false; }

void JoystickController::ActiveController() {
  if (JoystickRef* ref = joystickRef.Get())
    if (CustomJoystick* joystick = ref->joystick.Get()) joystick->input = glm::vec2(0.f);
  active = true;
}

void JoystickController::OnFrame() {
  CustomJoystick* joystick = joystickRef ? joystickRef->joystick.Get() : nullptr;
  if (!active || !joystick || !joystick->activated || !PanelNavigator::PlayHasControls()) {
    inputDirection = glm::vec2(0.f);
    targetVelocity = glm::vec3(0.f);
    return;
  }
  glm::vec2 direction = joystick->Direction();
  if (normalized && direction != glm::vec2(0.f)) direction = glm::normalize(direction);

  // A camera that appears after this controller was created (a scene that adds it later)
  // is picked up here.
  if (!mainCam) mainCam = eng::Camera::Main();
  const float yaw = mainCam ? mainCam->transform().eulerAngles().y : 0.f;
  const float a = -yaw * kPi / 180.f;
  const float c = std::cos(a), s = std::sin(a);
  inputDirection = glm::vec2(c * direction.x - s * direction.y, s * direction.x + c * direction.y);

  targetVelocity = ToVector3_XZ(inputDirection, false) * (speed * speedFactor);
  if (glm::length(targetVelocity) > kTurnThreshold) {
    const float f = std::min(eng::Time::deltaTime() * kTurnRate, 1.f);
    targetRotation = glm::normalize(glm::slerp(targetRotation, LookRotation(targetVelocity), f));
  }
}

void JoystickController::OnPhysicsStep() {
  if (!active) return;
  eng::Rigidbody* body = rb.Get();
  if (!body) return;
  body->AddForce(targetVelocity, eng::ForceMode::Acceleration);
  body->SetRotation(targetRotation);
}
