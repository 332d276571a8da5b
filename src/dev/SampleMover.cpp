// The sample mover's steering and script.
#include "dev/SampleMover.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

// Pushes a rigid body along a direction from the stick, the keys or a timed script. OnCreate looks
// up the body; OnPhysicsStep picks the direction, asking ScriptDirection only until the player has
// steered once, then adds the force and sets the yaw.
void SampleMover::Describe(eng::TypeBuilder<SampleMover>& t) {
  t.Field("joystick", &SampleMover::joystick)
      .Field("acceleration", &SampleMover::acceleration)
      .Field("script", &SampleMover::script)
      .Field("loopScript", &SampleMover::loopScript);
}

void SampleMover::OnCreate() { body_ = gameObject().GetComponent<eng::Rigidbody>(); }

glm::vec2 SampleMover::ScriptDirection() {
  float total = 0.f;
  for (const SampleMove& m : script) total += std::max(m.seconds, 0.f);
  // Catches an empty script too, before the total becomes the divisor of fmod.
  if (total <= 0.f) return glm::vec2(0.f);
  if (scriptTime_ >= total && !loopScript) return glm::vec2(0.f);
  // The remainder makes the script start over: with legs of 2 s and 1 s, a time of 3.5 s gives
  // 0.5, inside the first leg.
  float t = std::fmod(scriptTime_, total);
  scriptTime_ += eng::Time::fixedDeltaTime();
  for (const SampleMove& m : script) {
    if (t < m.seconds) return m.direction;
    t -= std::max(m.seconds, 0.f);
  }
  return glm::vec2(0.f);
}

void SampleMover::OnPhysicsStep() {
  if (!body_) return;
  const eng::OnScreenJoystick* stick = joystick.Get();
  glm::vec2 dir = stick ? stick->Direction() : eng::Input::MoveDirection();
  // Stays set from here on, so letting go of the stick doesn't bring the script back.
  if (glm::dot(dir, dir) > 1e-6f) playerSteered_ = true;
  if (!playerSteered_) dir = ScriptDirection();
  const float length = glm::length(dir);
  if (length > 1.f) dir /= length;
  if (length < 1e-3f) return;
  body_->AddForce(glm::vec3(dir.x, 0.f, dir.y) * acceleration, eng::ForceMode::Acceleration);
  const float yaw = glm::degrees(std::atan2(dir.x, dir.y));
  body_->SetRotation(eng::QuatFromEuler(glm::vec3(0.f, yaw, 0.f)));
}
