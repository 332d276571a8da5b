// A follow-camera rig: keeps a group of targets framed at an offset, turns and zooms its camera.
#include "camera/CameraFollower.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/CameraLimiter.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraComponent.h"

namespace {

// Eases a camera rig toward a group of targets once per late frame. Move must run first because it
// refreshes centerPoint, which Turn may look at; Zoom then sets the camera's distance from how far
// the targets spread along x. Each of them covers a share of the remaining gap, dt times a speed
// clamped to 1, so a long frame lands on the goal instead of passing it. Empty entries in targets
// are skipped when positions are measured. StartFollow and StopFollow only schedule a change of
// the follow flag that gates all this.
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Reads axes as a bit mask, so one value can hold several axes.
bool HasAxis(CameraFollower::Axes axes, CameraFollower::Axes axis) {
  return (static_cast<int32_t>(axes) & static_cast<int32_t>(axis)) != 0;
}

// Normalised linear interpolation along the shorter arc.
glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t) {
  // q and -q are the same rotation; a negative dot product means the other sign is nearer, and
  // without the flip the view would swing the long way round.
  const glm::quat end = glm::dot(from, to) < 0.f ? -to : to;
  // A straight blend shortens the quaternion (halfway between two at dot product 0 its length is
  // about 0.71), so it must be normalised to stay a rotation.
  return glm::normalize(glm::quat(from.w + (end.w - from.w) * t, from.x + (end.x - from.x) * t,
                                  from.y + (end.y - from.y) * t, from.z + (end.z - from.z) * t));
}

}  // namespace

// SetTargets and RemoveTargets are overloaded, so the casts pick the single-transform forms; a
// bare member pointer would be ambiguous.
void CameraFollower::Describe(eng::TypeBuilder<CameraFollower>& t) {
  using C = CameraFollower;
  t.Field("onAwake", &C::onAwake)
      .Field("targets", &C::targets)
      .Field("cam", &C::cam)
      .Field("movingAxes", &C::movingAxes)
      .Field("offset", &C::offset)
      .Field("smoothSpeed", &C::smoothSpeed)
      .Field("camLookingTarget", &C::camLookingTarget)
      .Field("lookingSmoothSpeed", &C::lookingSmoothSpeed)
      .Field("canRotateX", &C::canRotateX)
      .Field("canRotateY", &C::canRotateY)
      .Field("canRotateZ", &C::canRotateZ)
      .Field("angleX", &C::angleX)
      .Field("angleY", &C::angleY)
      .Field("angleZ", &C::angleZ)
      .Field("zoomFollow", &C::zoomFollow)
      .Field("minZoom", &C::minZoom)
      .Field("maxZoom", &C::maxZoom)
      .Field("zoomLimiter", &C::zoomLimiter)
      .Field("zoomSmoothSpeed", &C::zoomSmoothSpeed)
      .Field("follow", &C::follow)
      .Field("fixedZoomActive", &C::fixedZoomActive)
      .Field("fixedZoom", &C::fixedZoom)
      .Field("limiter", &C::limiter)
      .Op("StartFollow", &C::StartFollow)
      .Op("StopFollow", &C::StopFollow)
      .Op("SetFixedZoom", &C::SetFixedZoom)
      .Op("GetCurrentOffset", &C::GetCurrentOffset)
      .Op("SetTargets", static_cast<void (C::*)(eng::Transform*)>(&C::SetTargets))
      .Op("RemoveTargets", static_cast<void (C::*)(eng::Transform*)>(&C::RemoveTargets));
}

void CameraFollower::OnCreate() {
  I = this;
  if (onAwake) StartRoutine(FollowStateDelay(0.f, true));
}

void CameraFollower::StartFollow(float delay) { StartRoutine(FollowStateDelay(delay, true)); }
void CameraFollower::StopFollow(float delay) { StartRoutine(FollowStateDelay(delay, false)); }

// Calls do not cancel each other, so the last to wake decides: StartFollow(2) followed at once by
// StopFollow(1) ends up following.
eng::Routine CameraFollower::FollowStateDelay(float delay, bool state) {
  co_await eng::WaitSeconds(delay);
  follow = state;
}

// With overrideSame true a target already listed is not added again. With false it is, and then
// counts twice in the average of GetCurrentOffset and the scale sum of Zoom.
void CameraFollower::AddTargets(eng::Transform* target, bool overrideSame) {
  if (overrideSame && std::find(targets.begin(), targets.end(), target) != targets.end()) return;
  targets.emplace_back(target);
}

void CameraFollower::AddTargets(const std::vector<eng::Transform*>& newTargets, bool /*overrideSame*/) {
  for (eng::Transform* t : newTargets) targets.emplace_back(t);
}

// Drops the first match only, so a target added twice needs two calls; an unknown target changes
// nothing.
void CameraFollower::RemoveTargets(eng::Transform* target) {
  const auto it = std::find(targets.begin(), targets.end(), target);
  if (it != targets.end()) targets.erase(it);
}

void CameraFollower::RemoveTargets(const std::vector<eng::Transform*>& oldTargets) {
  for (eng::Transform* t : oldTargets) RemoveTargets(t);
}

void CameraFollower::SetTargets(eng::Transform* target) {
  targets.clear();
  targets.emplace_back(target);
}

void CameraFollower::SetTargets(const std::vector<eng::Transform*>& newTargets) {
  targets.clear();
  for (eng::Transform* t : newTargets) targets.emplace_back(t);
}

void CameraFollower::SetFixedZoom(float value) {
  fixedZoomActive = true;
  fixedZoom = value;
}

// Makes the rig's present place the one to hold: a rig at (0, 10, -8) with one target at (0, 0, 2)
// gives the offset (0, 10, -10). Without a live target the offset is measured from the origin.
void CameraFollower::GetCurrentOffset() {
  glm::vec3 sum(0.f);
  int count = 0;
  for (const eng::Ref<eng::Transform>& t : targets) {
    if (!t) continue;
    sum += t->position();
    ++count;
  }
  centerPoint = count > 0 ? sum / static_cast<float>(count) : glm::vec3(0.f);
  offset = transform().position() - centerPoint;
}

// Jumps with no smoothing, and applies neither movingAxes nor the limiter.
void CameraFollower::SetInstantPoint(const glm::vec3& targetPos) { transform().SetPosition(targetPos + offset); }

// Takes the middle of the targets' bounding box, not their mean: x values 0, 1 and 10 give 5. The
// any flag lets the first live target start the box; otherwise the origin would always be inside
// it.
glm::vec3 CameraFollower::GetCenterPoint() const {
  glm::vec3 lo(0.f), hi(0.f);
  bool any = false;
  for (const eng::Ref<eng::Transform>& t : targets) {
    if (!t) continue;
    const glm::vec3 p = t->position();
    lo = any ? glm::min(lo, p) : p;
    hi = any ? glm::max(hi, p) : p;
    any = true;
  }
  return (lo + hi) * 0.5f;
}

// Measures along world x only; a single target gives 0.
float CameraFollower::GetGreatestDistance() const {
  float lo = 0.f, hi = 0.f;
  bool any = false;
  for (const eng::Ref<eng::Transform>& t : targets) {
    if (!t) continue;
    const float x = t->position().x;
    lo = any ? std::min(lo, x) : x;
    hi = any ? std::max(hi, x) : x;
    any = true;
  }
  return hi - lo;
}

bool CameraFollower::HasLiveTarget() const {
  for (const eng::Ref<eng::Transform>& t : targets)
    if (t) return true;
  return false;
}

void CameraFollower::OnLateFrame() {
  // With no live target the centre would come out as the origin and the rig would drift there, so
  // it holds still instead.
  if (!follow || !HasLiveTarget()) return;
  const float dt = eng::Time::deltaTime();
  Move(dt);
  Turn(dt);
  if (zoomFollow) Zoom(dt);
}

void CameraFollower::Move(float dt) {
  centerPoint = GetCenterPoint();
  eng::Transform& rig = transform();
  const glm::vec3 current = rig.position();
  const glm::vec3 wanted = centerPoint + offset;
  // An axis outside the mask keeps its current coordinate, leaving no gap to close on it.
  glm::vec3 goal(HasAxis(movingAxes, Axes::X) ? wanted.x : current.x,
                 HasAxis(movingAxes, Axes::Y) ? wanted.y : current.y,
                 HasAxis(movingAxes, Axes::Z) ? wanted.z : current.z);
  if (const CameraLimiter* bounds = limiter.Get()) {
    // The view sits at the child camera when there is one, else at the rig itself.
    const eng::Camera* camera = cam.Get();
    const glm::vec3 viewOffset = camera ? camera->transform().position() - current : glm::vec3(0.f);
    const glm::quat viewRotation = camera ? camera->transform().rotation() : rig.rotation();
    // The bounds apply to the viewpoint, so the goal is shifted to the camera, limited, and
    // shifted back. Limiting the goal and not the result lets the rig ease up to the border.
    goal = bounds->KeepInside(goal + viewOffset, viewRotation) - viewOffset;
  }
  // With dt 0.02 and smoothSpeed 5 the rig covers a tenth of the remaining gap this frame.
  rig.SetPosition(current + (goal - current) * Clamp01(dt * smoothSpeed));
}

void CameraFollower::Turn(float dt) {
  if (camLookingTarget) {
    eng::Camera* camera = cam.Get();
    if (!camera) return;
    eng::Transform& view = camera->transform();
    const glm::vec3 toCenter = centerPoint - view.position();
    // A camera sitting on the centre has no direction to look in, and normalising a zero vector
    // would give NaN.
    if (glm::length(toCenter) <= 1e-6f) return;
    const glm::quat look = eng::LookRotation(glm::normalize(toCenter), glm::vec3(0.f, 1.f, 0.f));
    view.SetRotation(Nlerp(view.rotation(), look, Clamp01(dt * lookingSmoothSpeed)));
    return;
  }
  // A switched-off axis is driven to 0, not left at its present angle.
  const glm::vec3 angles(canRotateX ? angleX : 0.f, canRotateY ? angleY : 0.f, canRotateZ ? angleZ : 0.f);
  eng::Transform& rig = transform();
  rig.SetRotation(Nlerp(rig.rotation(), eng::QuatFromEuler(angles), Clamp01(dt * smoothSpeed)));
}

void CameraFollower::Zoom(float dt) {
  eng::Camera* camera = cam.Get();
  if (!camera) return;
  float scales = 0.f;
  for (const eng::Ref<eng::Transform>& t : targets)
    if (t) scales += glm::length(t->lossyScale());
  // Scale lengths are summed over the targets: two at scale 1 (length about 1.73 each) standing 4
  // apart give about 13.9.
  const float spread = scales * GetGreatestDistance();
  // Avoids dividing by a zero limiter; any spread then counts as full.
  const float k = zoomLimiter != 0.f ? Clamp01(spread / zoomLimiter) : (spread > 0.f ? 1.f : 0.f);
  // Close targets (k 0) give maxZoom and spread ones (k 1) minZoom: with maxZoom 5 and minZoom 15,
  // k 0.5 gives 10.
  float distance = maxZoom + (minZoom - maxZoom) * k;
  if (fixedZoomActive) distance = fixedZoom;
  eng::Transform& view = camera->transform();
  const glm::vec3 local = view.localPosition();
  const glm::vec3 goal = -view.forward() * distance;
  view.SetLocalPosition(local + (goal - local) * Clamp01(dt * zoomSmoothSpeed));
}
