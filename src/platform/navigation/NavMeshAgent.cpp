// NavMeshAgent: joining and leaving the crowd, requests, queries and the transform exchange.
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/navigation/NavigationSystem.h"

namespace eng {
namespace {

// Ties a scene object's transform to a crowd agent. SetDestination joins the crowd on demand, and
// the request is kept in pending_ while there is no surface. Around the crowd's update, PreUpdate
// carries kept requests, field edits and outside moves into the crowd, and PostUpdate carries the
// resulting pose back to the transform. written_ and writtenYaw_ hold the pose both sides last
// agreed on, so each half can tell a real change from its own echo.
constexpr float kPositionEpsilon = 1e-4f;  // world units: smaller moves are float noise
constexpr float kYawEpsilon = 1e-3f;       // degrees

NavigationSystem& System() { return NavigationSystem::Get(); }

}  // namespace

// The authored fields stay as they are; only the copy is limited. A radius of 0 becomes 0.01 and a
// speed of -2 becomes 0.
NavAgentDef NavMeshAgent::Def() const {
  NavAgentDef d;
  d.radius = std::clamp(radius, 0.01f, NavigationSystem::kMaxAgentRadius);
  d.height = std::max(height, 0.01f);
  d.speed = std::max(speed, 0.0f);
  d.acceleration = std::max(acceleration, 0.0f);
  d.angularSpeed = std::max(angularSpeed, 0.0f);
  d.stoppingDistance = std::max(stoppingDistance, 0.0f);
  return d;
}

// Returns at once when already joined, so it can be called before every request. A full crowd
// leaves id_ null, and a later request tries again.
bool NavMeshAgent::Join() {
  if (!id_.IsNull()) return true;
  NavigationSystem& s = System();
  if (!s.HasSurface() || !isActiveAndEnabled()) return false;
  const Transform& t = transform();
  builtDef_ = Def();
  id_ = s.crowd().AddAgent(builtDef_, t.position());
  if (id_.IsNull()) {
    Log::Warning("navigation agent '" + gameObject().GetName() + "' found the crowd full");
    return false;
  }
  // Seeding the facing and the written pose from the transform keeps the next PreUpdate from
  // taking the join itself for an outside move.
  writtenYaw_ = YawDegrees(t.rotation());
  s.crowd().SetFacing(id_, writtenYaw_);
  written_ = t.position();
  return true;
}

void NavMeshAgent::Leave() {
  if (!id_.IsNull()) System().crowd().RemoveAgent(id_);
  id_ = NavAgentId{};
  pending_ = hasDestination_ = false;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!isActiveAndEnabled()) return false;
  requested_ = target;
  if (!System().HasSurface()) {
    pending_ = true;
    return true;
  }
  pending_ = false;
  // pending_ is already cleared here, so a failed join drops the request instead of retrying it
  // every update.
  if (!Join()) return false;
  hasDestination_ = System().crowd().SetDestination(id_, target);
  return hasDestination_;
}

glm::vec3 NavMeshAgent::destination() const {
  if (pending_) return requested_;
  if (!id_.IsNull() && hasDestination_) return System().crowd().GetDestination(id_);
  return transform().position();
}

void NavMeshAgent::ResetPath() {
  pending_ = false;
  if (!id_.IsNull()) System().crowd().ResetPath(id_);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!isActiveAndEnabled()) return false;
  pending_ = false;
  Transform& t = transform();
  NavigationSystem& s = System();
  if (id_.IsNull()) {
    t.SetPosition(position);
    return s.HasSurface() && s.mesh().IsOnMesh(position);
  }
  const bool onSurface = s.crowd().Warp(id_, position);
  // The transform takes the crowd's own position, not the argument, so the two agree and the next
  // PreUpdate does not warp again.
  t.SetPosition(s.crowd().GetPosition(id_));
  written_ = t.position();
  return onSurface;
}

bool NavMeshAgent::CalculatePath(const glm::vec3& target, NavMeshPath& path) const {
  path.ClearCorners();
  const NavigationSystem& s = System();
  if (!isActiveAndEnabled() || !s.HasSurface()) return false;
  return s.mesh().CalculatePath(transform().position(), target, path.navPath()) &&
         path.status() != NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::isOnNavMesh() const {
  if (!isActiveAndEnabled()) return false;
  const NavigationSystem& s = System();
  if (!id_.IsNull()) return s.crowd().IsOnMesh(id_);
  return s.HasSurface() && s.mesh().IsOnMesh(transform().position());
}

glm::vec3 NavMeshAgent::velocity() const {
  return id_.IsNull() ? glm::vec3(0.0f) : System().crowd().GetVelocity(id_);
}

bool NavMeshAgent::hasPath() const { return !id_.IsNull() && System().crowd().HasPath(id_); }

bool NavMeshAgent::pathPending() const { return pending_ || (!id_.IsNull() && System().crowd().IsPathPending(id_)); }

float NavMeshAgent::remainingDistance() const {
  if (pending_) return glm::distance(transform().position(), requested_);
  return id_.IsNull() ? 0.0f : System().crowd().GetRemainingDistance(id_);
}

void NavMeshAgent::PreUpdate() {
  if (pending_) {
    // With still no surface this just sets pending_ again, so the request is retried at each
    // update until one exists.
    SetDestination(requested_);
    return;
  }
  if (id_.IsNull()) return;
  NavCrowd& crowd = System().crowd();
  const NavAgentDef d = Def();
  if (d.radius != builtDef_.radius || d.height != builtDef_.height || d.speed != builtDef_.speed ||
      d.acceleration != builtDef_.acceleration || d.angularSpeed != builtDef_.angularSpeed ||
      d.stoppingDistance != builtDef_.stoppingDistance) {
    crowd.SetDef(id_, d);
    builtDef_ = d;
  }
  const Transform& t = transform();
  const glm::vec3 p = t.position();
  // written_ is left alone on small moves, so slow drift adds up: three shifts of 0.00004 make
  // 0.00012, which passes 0.0001 and warps.
  if (glm::distance(p, written_) > kPositionEpsilon) {
    // Read before the warp: an agent under way gets its target requested again afterwards, an idle
    // one stays idle.
    const bool walking = crowd.HasPath(id_) || crowd.IsPathPending(id_);
    crowd.Warp(id_, p);
    if (walking) hasDestination_ = crowd.SetDestination(id_, requested_);
    written_ = p;
  }
  const float yaw = YawDegrees(t.rotation());
  if (YawDistance(yaw, writtenYaw_) > kYawEpsilon) {
    crowd.SetFacing(id_, yaw);
    writtenYaw_ = yaw;
  }
}

void NavMeshAgent::PostUpdate() {
  if (id_.IsNull()) return;
  const NavCrowd& crowd = System().crowd();
  Transform& t = transform();
  const glm::vec3 p = crowd.GetPosition(id_);
  if (glm::distance(p, written_) > kPositionEpsilon) {
    t.SetPosition(p);
    // Read back rather than copied from p, so any rounding inside the transform is not taken for a
    // move at the next update.
    written_ = t.position();
  }
  const float yaw = crowd.GetFacing(id_);
  if (YawDistance(yaw, writtenYaw_) > kYawEpsilon) {
    t.SetRotation(QuatFromYaw(yaw));
    writtenYaw_ = yaw;
  }
}

void NavMeshAgent::OnEnable() { NavigationSystem::Ensure().Add(*this); }

void NavMeshAgent::OnDisable() { NavigationSystem::Get().Remove(*this); }

}  // namespace eng
