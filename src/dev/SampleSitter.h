// A sample character that walks to a chair, sits down for a while, stands up and walks off again.
#pragma once

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"

namespace eng {
class Animator;
}

// Drives the Animator on its object (the humanoid controller: the float "Velocity" blends
// idle into walk, the triggers "sit" and "up" seat and raise the character) and moves the
// object by code, round and round:
//   walk from where it stands to `stepOut` units in front of `seat`, turn to face the way
//   the seat faces, slide back onto it while "sit" plays, stay `sitSeconds`, set "up" and
//   slide forward while standing up, walk to `stand`, wait `waitSeconds` there, go again.
// `seat` is the floor point under the seated hips; its forward (+Z) is where a seated
// character looks. Without a seat it idles where it is.
class SampleSitter : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<SampleSitter>& t);

  eng::Ref<eng::Transform> seat;
  eng::Ref<eng::Transform> stand;  // optional: without it the character stays by the chair
  float walkSpeed = 1.4f;          // world units per second, > 0
  float turnSpeed = 540.f;         // degrees per second
  float stepOut = 0.6f;            // world units in front of the seat where it turns round
  float sitSeconds = 3.f;
  float standUpSeconds = 1.1f;     // from "up" until it walks: the motion and its fade
  float waitSeconds = 1.5f;

  int sits = 0;  // times it sat down since creation

  void OnStart() override;
  void OnFrame() override;

 private:
  enum class Phase { ToSeat, Turning, Sitting, StandingUp, ToStand, Waiting };

  // Walks toward target at walkSpeed, turning to face the way; true once there.
  bool WalkTo(const glm::vec3& target, float dt);
  // Turns toward a yaw at turnSpeed; true once facing it.
  bool TurnTo(float yaw, float dt);
  glm::vec3 SeatFront() const;
  // One frame of the round, for a character that has a seat.
  void Advance(const eng::Transform& seatPoint, float dt);
  void Enter(Phase phase);

  eng::Animator* animator_ = nullptr;
  Phase phase_ = Phase::ToSeat;
  float phaseTime_ = 0.f;
  float speed_ = 0.f;  // current walking speed, eased toward walkSpeed or 0
  glm::vec3 slideFrom_{0.f};
};
