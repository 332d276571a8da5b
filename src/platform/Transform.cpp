// Transform: local and world pose, cached world matrix, re-parenting; Euler and yaw angles.
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace eng {
namespace {
// One counter for all scenes, raised by SetParent.
uint64_t g_hierarchyVersion = 0;
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  // A turn about one axis (most headings and joint bends) needs no identity factors.
  if (d.y == 0.f && d.z == 0.f) return glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  if (d.x == 0.f && d.z == 0.f) return glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  if (d.x == 0.f && d.y == 0.f) return glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts on a vector first: roll, then pitch, then yaw about the world's Y
  // axis.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  // Inverse of Ry * Rx * Rz: read the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  const float sx = -m[2][1];
  float x, y, z;
  // Within about a degree of straight up or down, yaw and roll turn about nearly the same axis and
  // cannot be told apart. Roll is set to 0 and yaw takes the combined turn: pitch 90, yaw 50, roll
  // 20 comes back as (90, 30, 0).
  if (sx > 0.9999f || sx < -0.9999f) {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  } else {
    x = std::asin(std::clamp(sx, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // Negative angles are shifted up a full turn, so a pitch of -30 is reported as 330.
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.f;
  return deg;
}

float YawDegrees(const glm::quat& q) {
  const float y = EulerFromQuat(q).y;
  // Folds the upper half of the circle to negative values: 270 becomes -90, while 180 stays 180.
  return y > 180.f ? y - 360.f : y;
}

glm::quat QuatFromYaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// Works for yaws in any range, as whole turns are removed first. For 350 and 10 the difference is
// 340, which is over half a turn, so the result is 20.
float YawDistance(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.f);
  return d > 180.f ? 360.f - d : d;
}

const std::shared_ptr<LifeToken>& Transform::Life() const { return owner_.Life(); }

// Stops at a node that is already dirty. That relies on a rule: below a dirty node everything is
// dirty, because computing a child's matrix brings its ancestors up to date first.
void Transform::MarkDirty() const {
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  // Clearing the flag gets past the early return in MarkDirty, so the walk reaches the children
  // even if this node was dirty already.
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Normalised before the comparison, so a scaled version of the held rotation counts as no
  // change.
  const glm::quat n = glm::normalize(q);
  if (n == localRotation_) return;
  localRotation_ = n;
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

// Recomputes on demand, working up through dirty ancestors and caching at each level. The local
// matrix applies scale first, then rotation, then translation.
const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

// Multiplies the quaternions up the chain rather than reading the world matrix, whose axes also
// carry scale.
glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

// A per-axis product that ignores the rotations between levels, so it is only an approximation
// when a rotated child sits under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const glm::vec3& world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  // Brings the world point into the parent's space. With an unrotated parent at (10,0,0) and scale
  // 2, world (14,0,0) becomes local (2,0,0).
  SetLocalPosition(glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.f)));
}

void Transform::SetRotation(const glm::quat& world) {
  if (!parent_) {
    SetLocalRotation(world);
    return;
  }
  // Solves parent * local = world for the local rotation.
  SetLocalRotation(glm::inverse(parent_->rotation()) * world);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.f));
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_.scene().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) return static_cast<int>(i);
  return -1;
}

// Walks one name per level: "Arm/Hand" looks for "Arm" among the children, then "Hand" among that
// child's children. The first sibling with a matching name wins, without trying the others if the
// rest of the path fails, and a missing part gives null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_.GetName() == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

// An object counts as a child of itself here, which is how SetParent's check also rejects making
// an object its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

uint64_t Transform::HierarchyVersion() { return g_hierarchyVersion; }

// The object joins the end of its new sibling list. The world pose has to be read before the links
// change, since it is computed through the old parent.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  ++g_hierarchyVersion;
  ENG_ASSERT(!newParent || !newParent->IsChildOf(*this), "cannot parent an object under its own subtree");
  ENG_ASSERT(!newParent || &newParent->owner_.scene() == &owner_.scene(), "parent must be in the same scene");
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  Scene& scene = owner_.scene();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    scene.RemoveRoot(*this);
  }
  parent_ = newParent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene.AddRoot(*this);
  if (worldPositionStays) {
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
    // Divides out the new parent's scale: world scale 2 under a parent of scale 4 gives local 0.5.
    // An axis where the parent's scale is 0 keeps the world value to avoid dividing by zero.
    localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z);
    // Marked here directly because the two setters below return early when the local value happens
    // to be unchanged, yet the cached matrix still belongs to the old parent.
    dirty_ = false;
    MarkDirty();
    SetRotation(wr);
    SetPosition(wp);
  } else {
    dirty_ = false;
    MarkDirty();
  }
  // Comes last, when the new links and pose are in place.
  scene.RefreshActivation(owner_);
}

}  // namespace eng
