// Collider: registration with the physics system, owner lookup and shared placement.
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

Rigidbody* Collider::attachedRigidbody() const {
  if (attached_ && !id_.IsNull()) return attached_;
  return PhysicsSystem::FindOwner(*this);
}

bool Collider::CompareTag(const std::string& tag) const { return gameObject().CompareTag(tag); }

void Collider::OnEnable() { PhysicsSystem::Ensure().Add(*this); }

void Collider::OnDisable() { PhysicsSystem::Get().Remove(*this); }

void Collider::PlaceInFrame(const glm::vec3& center, const ColliderFrame& frame, glm::vec3& worldCenter,
                            ColliderDef& def) const {
  const Transform& t = transform();
  worldCenter = t.TransformPoint(center);
  const float yaw = glm::radians(frame.yaw);
  const glm::vec3 d = worldCenter - frame.position;
  // The body's local x and z axes in world space (yaw 0 faces +Z).
  const glm::vec3 ax(std::cos(yaw), 0.0f, -std::sin(yaw));
  const glm::vec3 az(std::sin(yaw), 0.0f, std::cos(yaw));
  def.offset = glm::vec2(d.x * ax.x + d.z * ax.z, d.x * az.x + d.z * az.z);
  float r = YawDegrees(t.rotation()) - frame.yaw;
  if (r > 180.0f) r -= 360.0f;
  if (r <= -180.0f) r += 360.0f;
  def.rotation = r;
}

}  // namespace eng
