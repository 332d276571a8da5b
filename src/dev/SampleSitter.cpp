// The sample sitter's round: walk to the chair, sit, stand up, walk off, wait.
#include "dev/SampleSitter.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"

namespace {

// Runs a character through a repeating round at a chair as a small state machine. Enter switches
// phase_ and zeroes phaseTime_; OnFrame adds the frame time, then Advance acts on the phase and
// moves on when its walk, turn or time is done. WalkTo and TurnTo each do one frame's share and
// report completion. WalkTo also sets speed_, from which OnFrame eases the animator's "Velocity".
// Without a seat the round makes no progress.
constexpr float kSlideSeconds = 0.35f;    // sliding back onto the seat
constexpr float kBlendRate = 5.f;         // "Velocity" change per second
constexpr float kAccelerationRate = 4.f;  // walkSpeeds per second of speeding up

// Brings an angle into the half turn either side of 0, so turns take the short way: 350 becomes
// -10. fmod keeps the sign of its input, hence the correction for negatives.
float WrapDegrees(float a) {
  a = std::fmod(a + 180.f, 360.f);
  if (a < 0.f) a += 360.f;
  return a - 180.f;
}

// Heading in degrees about +Y of a direction on the ground: 0 faces +Z, 90 faces +X.
float Heading(const glm::vec3& direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// Eases in and out: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp holds the result at 1 once the
// time has run past the end.
float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

}  // namespace

void SampleSitter::Describe(eng::TypeBuilder<SampleSitter>& t) {
  t.Field("seat", &SampleSitter::seat)
      .Field("stand", &SampleSitter::stand)
      .Field("walkSpeed", &SampleSitter::walkSpeed)
      .Field("turnSpeed", &SampleSitter::turnSpeed)
      .Field("stepOut", &SampleSitter::stepOut)
      .Field("sitSeconds", &SampleSitter::sitSeconds)
      .Field("standUpSeconds", &SampleSitter::standUpSeconds)
      .Field("waitSeconds", &SampleSitter::waitSeconds);
}

void SampleSitter::OnStart() {
  animator_ = gameObject().GetComponent<eng::Animator>();
  Enter(Phase::ToSeat);
}

void SampleSitter::Enter(Phase phase) {
  phase_ = phase;
  phaseTime_ = 0.f;
}

// Needs a seat, which OnFrame tests before it calls Advance. The point takes the character's own
// height, so moving there stays level.
glm::vec3 SampleSitter::SeatFront() const {
  const eng::Transform* s = seat.Get();
  glm::vec3 p = s->position() + s->forward() * stepOut;
  p.y = transform().position().y;
  return p;
}

bool SampleSitter::TurnTo(float yaw, float dt) {
  const float current = Heading(transform().forward());
  const float diff = WrapDegrees(yaw - current);
  const float step = turnSpeed * dt;
  // Within one step of the goal the turn lands on yaw exactly instead of swinging back and forth
  // around it.
  const bool done = std::fabs(diff) <= step;
  transform().SetRotation(eng::QuatFromEuler(glm::vec3(0.f, done ? yaw : current + (diff > 0.f ? step : -step), 0.f)));
  return done;
}

bool SampleSitter::WalkTo(const glm::vec3& target, float dt) {
  const glm::vec3 p = transform().position();
  glm::vec3 to(target.x - p.x, 0.f, target.z - p.z);
  const float distance = glm::length(to);
  if (distance < 1e-3f) {
    speed_ = 0.f;
    return true;
  }
  to /= distance;
  // The result is ignored: the character moves straight at the target even while it is still
  // turning.
  TurnTo(Heading(to), dt);
  // At 4 walkSpeeds per second, full speed is reached after a quarter of a second.
  speed_ = std::min(walkSpeed, speed_ + walkSpeed * kAccelerationRate * dt);
  const float step = speed_ * dt;
  if (step >= distance) {
    transform().SetPosition(glm::vec3(target.x, p.y, target.z));
    speed_ = 0.f;
    return true;
  }
  transform().SetPosition(p + to * step);
  return false;
}

void SampleSitter::Advance(const eng::Transform& s, float dt) {
  const float y = transform().position().y;
  switch (phase_) {
    case Phase::ToSeat:
      if (WalkTo(SeatFront(), dt)) Enter(Phase::Turning);
      break;
    case Phase::Turning:
      if (TurnTo(Heading(s.forward()), dt)) {
        if (animator_) animator_->SetTrigger("sit");
        // Stored once on leaving the phase, so the slide runs from a fixed point and not from a
        // position that changes each frame.
        slideFrom_ = transform().position();
        ++sits;
        Enter(Phase::Sitting);
      }
      break;
    case Phase::Sitting: {
      const glm::vec3 onSeat(s.position().x, y, s.position().z);
      transform().SetPosition(glm::mix(slideFrom_, onSeat, Smooth(phaseTime_ / kSlideSeconds)));
      if (phaseTime_ >= sitSeconds) {
        if (animator_) animator_->SetTrigger("up");
        slideFrom_ = transform().position();
        Enter(Phase::StandingUp);
      }
      break;
    }
    case Phase::StandingUp:
      transform().SetPosition(glm::mix(slideFrom_, SeatFront(), Smooth(phaseTime_ / standUpSeconds)));
      if (phaseTime_ >= standUpSeconds) Enter(stand.Get() ? Phase::ToStand : Phase::Waiting);
      break;
    case Phase::ToStand: {
      const eng::Transform* st = stand.Get();
      if (!st || WalkTo(st->position(), dt)) Enter(Phase::Waiting);
      break;
    }
    case Phase::Waiting:
      if (phaseTime_ >= waitSeconds) Enter(Phase::ToSeat);
      break;
  }
}

void SampleSitter::OnFrame() {
  const float dt = eng::Time::deltaTime();
  phaseTime_ += dt;
  if (const eng::Transform* s = seat.Get())
    Advance(*s, dt);
  else
    speed_ = 0.f;
  if (!animator_) return;
  const float want = walkSpeed > 0.f ? std::clamp(speed_ / walkSpeed, 0.f, 1.f) : 0.f;
  const float have = animator_->GetFloat("Velocity");
  const float step = kBlendRate * dt;
  // Moves by at most one step, so the value takes 0.2 s to fall from 1 to 0 although speed_ drops
  // at once on arrival.
  animator_->SetFloat("Velocity", std::fabs(want - have) <= step ? want : have + (want > have ? step : -step));
}
