// A sample script that pushes a physics body over the ground, steered by the player or a script.
#pragma once

#include <vector>

#include "dev/SampleMove.h"
#include "platform/RegistryFwd.h"
#include "platform/ui/OnScreenJoystick.h"

namespace eng {
class Rigidbody;
}

// Every physics step: the steering direction (the joystick's, or the move keys') becomes an
// acceleration of `acceleration` on the body of this object, and the body turns to face
// where it goes; the body's drag bounds its speed, its colliders stop it at walls. Until the
// player steers for the first time, the legs of `script` are played instead (looping when
// `loopScript`), so a headless run moves too.
class SampleMover : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<SampleMover>& t);

  eng::Ref<eng::OnScreenJoystick> joystick;  // optional; the move keys steer without one
  float acceleration = 30.f;                 // world units per second² at full deflection
  std::vector<SampleMove> script;
  bool loopScript = true;

  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  glm::vec2 ScriptDirection();

  eng::Rigidbody* body_ = nullptr;
  bool playerSteered_ = false;
  float scriptTime_ = 0.f;
};
