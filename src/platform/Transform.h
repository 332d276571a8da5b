// The pose of a scene object: local position, rotation and scale, and their world values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Object.h"

namespace eng {

class GameObject;

// Conventions: world is right-handed with +Y up; an object's forward is +Z of its
// rotation, its right is +X. Euler angles are in degrees, applied as yaw (Y), then
// pitch (X), then roll (Z): rotation = Ry * Rx * Rz.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

// The heading of q in degrees about +Y, in (-180, 180]: 0 faces +Z, 90 faces +X. It is the
// yaw of EulerFromQuat, so pitch and roll do not change it.
float YawDegrees(const glm::quat& q);
// The rotation about +Y by yaw degrees (no pitch, no roll).
glm::quat QuatFromYaw(float degrees);
// The smallest absolute difference of two yaws in degrees, 0..180.
float YawDistance(float a, float b);

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  const std::shared_ptr<LifeToken>& Life() const;

  // Local pose, relative to the parent. Setting the value already held (the rotation as
  // normalised) changes nothing: the cached world matrices of the subtree stay valid.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  // World pose.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetPosition(const glm::vec3& worldPosition);
  void SetRotation(const glm::quat& worldRotation);
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  int GetSiblingIndex() const;
  // Finds a descendant by a slash-separated path of names ("Arm/Hand").
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  // Re-parents this object (null = scene root). With worldPositionStays the world pose is
  // kept and the local pose recomputed; otherwise the local pose is kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  // Changes with every re-parenting (of any scene): the only operation that moves existing
  // objects relative to each other in tree order. Creation appends and destruction removes
  // without reordering the rest.
  static uint64_t HierarchyVersion();

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  mutable glm::mat4 world_{1.f};
  mutable bool dirty_ = true;
};

}  // namespace eng
