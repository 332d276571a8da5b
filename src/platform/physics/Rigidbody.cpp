// Rigidbody: registration with the physics system and the body operations.
#include "platform/physics/Rigidbody.h"

#include "platform/Transform.h"
#include "platform/physics/PhysicsSystem.h"

namespace eng {
namespace {
// Forwards velocity, force and pose calls to the shared physics world through the body handle.
// Impulses and teleports reach the world at once, while continuous forces and kinematic moves wait
// in pending fields for the next step. Pose methods fall back to the transform when the handle is
// not valid, so they also work while the component has no body.
PhysicsWorld& World() { return PhysicsSystem::Get().world(); }
}  // namespace

glm::vec3 Rigidbody::velocity() const { return World().GetVelocity(body_); }

void Rigidbody::SetVelocity(const glm::vec3& v) { World().SetVelocity(body_, v); }

float Rigidbody::angularVelocity() const { return World().GetAngularVelocity(body_); }

void Rigidbody::SetAngularVelocity(float degreesPerSecond) { World().SetAngularVelocity(body_, degreesPerSecond); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  PhysicsWorld& w = World();
  // Checked before anything else because Impulse divides by the mass, which has no meaning without
  // a body.
  if (!w.IsValid(body_) || w.GetBodyType(body_) != BodyType::Dynamic) return;
  switch (mode) {
    // Calls add up until the step. An Impulse of 10 on a mass of 2 instead changes the velocity by
    // 5 right here.
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: w.SetVelocity(body_, w.GetVelocity(body_) + force / w.GetMass(body_)); break;
    case ForceMode::VelocityChange: w.SetVelocity(body_, w.GetVelocity(body_) + force); break;
  }
}

glm::vec3 Rigidbody::position() const {
  const glm::vec3 t = transform().position();
  if (!World().IsValid(body_)) return t;
  const glm::vec3 p = World().GetPosition(body_);
  // The world's y is always 0, so the height has to come from the transform.
  return glm::vec3(p.x, t.y, p.z);
}

glm::quat Rigidbody::rotation() const {
  if (!World().IsValid(body_)) return transform().rotation();
  return QuatFromYaw(World().GetRotation(body_));
}

void Rigidbody::SetPosition(const glm::vec3& p) {
  transform().SetPosition(p);
  // Drops a move queued earlier, which would otherwise still be requested after the teleport.
  hasMovePosition_ = false;
  if (!World().IsValid(body_)) return;
  World().SetPosition(body_, p);
  syncedPosition_ = stepFromPosition_ = p;  // a teleport is never blended from the old place
}

void Rigidbody::SetRotation(const glm::quat& q) {
  // Only the yaw survives; pitch and roll are removed from the transform too.
  const float yaw = YawDegrees(q);
  transform().SetRotation(QuatFromYaw(yaw));
  hasMoveYaw_ = false;
  if (!World().IsValid(body_)) return;
  World().SetRotation(body_, yaw);
  syncedYaw_ = stepFromYaw_ = yaw;
}

void Rigidbody::MovePosition(const glm::vec3& p) {
  // Tests the type the body was built with, since a changed bodyType or isKinematic only takes
  // effect at the next step.
  if (builtType_ != BodyType::Kinematic || !World().IsValid(body_)) {
    SetPosition(p);
    return;
  }
  movePosition_ = p;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  if (builtType_ != BodyType::Kinematic || !World().IsValid(body_)) {
    SetRotation(q);
    return;
  }
  moveYaw_ = YawDegrees(q);
  hasMoveYaw_ = true;
}

void Rigidbody::OnEnable() { PhysicsSystem::Ensure().Add(*this); }

void Rigidbody::OnDisable() { PhysicsSystem::Get().Remove(*this); }

}  // namespace eng
