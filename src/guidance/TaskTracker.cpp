// The guide arrow on the avatar and the dotted path on the floor that lead to the nearest target.
#include "guidance/TaskTracker.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/VectorUtils.h"
#include "guidance/TrackerSystemManager.h"
#include "platform/Registry.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/animation/PositionConstraint.h"
#include "platform/render/Camera.h"
#include "player/Player.h"

namespace {

// Turns and scales the guide arrow and lays dots along the route to the nearest target. The
// UpdateWay routine, started by OnEnable, asks TrackerSystemManager for the way each frame and
// shows or hides the arrow as the target set fills or empties. OnFrame uses the resulting
// currentWay to place the dots and steer the arrow. currentWay keeps its last value once the set
// is empty, so OnFrame tests the set itself. The dots come from a pool built in OnCreate and are
// reused for each path.
constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
// Seconds of the arrow's show and hide tweens.
constexpr float kShowSeconds = 1.f;
constexpr float kHideSeconds = 0.5f;
// Rate of the arrow's scale and turn (times the frame time, at most 1).
constexpr float kFollowRate = 5.f;
// The dot marks' pop-in: final scale, seconds, elastic amplitude, delay between dots.
constexpr float kMarkScale = 0.1f;
constexpr float kMarkSeconds = 0.5f;
constexpr float kMarkAmplitude = 0.1f;
constexpr float kMarkStagger = 0.05f;

// Height is dropped, so points at different heights compare by floor distance: (0, 2, 0) and (3,
// 0, 4) are 5 apart.
float PlanarDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(OverrideY(a, 0.f), OverrideY(b, 0.f)); }

// d / radius - radius * gap, clamped to [0, 1]; a radius of 0 or less gives full size.
float ShrinkNear(float d, float radius, float gap) {
  if (radius <= 0.f) return 1.f;
  // With radius 2 and gap 1, a distance of 4 gives 0, 5 gives 0.5, and 6 or more gives 1.
  return std::clamp(d / radius - gap * radius, 0.f, 1.f);
}

// Normalised linear interpolation along the shorter arc.
glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t) {
  // A quaternion and its negation are the same rotation; flipping the end when the dot product is
  // negative avoids turning the long way round.
  const glm::quat end = glm::dot(from, to) < 0.f ? -to : to;
  return glm::normalize(glm::quat(from.w + (end.w - from.w) * t, from.x + (end.x - from.x) * t,
                                  from.y + (end.y - from.y) * t, from.z + (end.z - from.z) * t));
}

// The flat unit direction from `from` to `to`; false (out untouched) when they coincide on the floor.
bool FlatDirection(const glm::vec3& from, const glm::vec3& to, glm::vec3& out) {
  const glm::vec3 d = OverrideY(to, 0.f) - OverrideY(from, 0.f);
  const float len = glm::length(d);
  // Dividing by a length near zero would give a meaningless direction, so the caller's previous
  // one is kept.
  if (len <= 1e-6f) return false;
  out = d / len;
  return true;
}

// A dot has two separate scales: PlaceDots writes the root's every frame, and PopIn tweens the
// first child's, so neither overwrites the other.
eng::Transform* FirstChild(eng::GameObject& o) {
  eng::Transform& t = o.transform();
  return t.childCount() > 0 ? t.GetChild(0) : nullptr;
}

}  // namespace

void TaskTracker::Describe(eng::TypeBuilder<TaskTracker>& t) {
  t.Field("playerRef", &TaskTracker::playerRef)
      .Field("pointerTargets", &TaskTracker::pointerTargets)
      .Field("pathDisplayPointPrefab", &TaskTracker::pathDisplayPointPrefab)
      .Field("arrowRadius", &TaskTracker::arrowRadius)
      .Field("pathPointsRadius", &TaskTracker::pathPointsRadius)
      .Field("displayPointsDist", &TaskTracker::displayPointsDist)
      .Op("ClearTargetsList", &TaskTracker::ClearTargetsList);
}

void TaskTracker::OnCreate() {
  if (PointerTargetsRuntimeRef* set = pointerTargets.Get()) set->Init();
  // The arrow starts at zero size and stays invisible until Activation tweens it up.
  transform().SetLocalScale(glm::vec3(0.f));
  // Without a prefab the pool stays empty, PlaceDots then returns 0, and the arrow works alone.
  if (const eng::GameObject* prefab = pathDisplayPointPrefab.Get()) {
    pathDisplayPoints.reserve(kPoolSize);
    for (int i = 0; i < kPoolSize; ++i) {
      eng::GameObject* dot = eng::Instantiate(*prefab);
      if (dot) dot->SetActive(false);
      pathDisplayPoints.emplace_back(dot);
    }
  }
  // The constraint must be found before AttachToPlayer, which succeeds only once and would
  // otherwise never give it a source.
  positionConstraint = gameObject().GetComponentInChildren<eng::PositionConstraint>(true);
  AttachToPlayer();
}

void TaskTracker::OnEnable() { StartRoutine(UpdateWay()); }

// Returns false while the player is not there yet; attached_ is set only on success, so OnFrame
// keeps trying. The guard also keeps the avatar from being added as a source twice.
bool TaskTracker::AttachToPlayer() {
  if (attached_) return true;
  Player* player = playerRef ? playerRef->player.Get() : nullptr;
  if (!player) return false;
  eng::Transform& avatar = player->transform();
  eng::PositionConstraint* constraint = positionConstraint.Get();
  if (constraint) constraint->SetConstraintActive(false);
  transform().SetPosition(avatar.position());
  if (constraint) {
    constraint->AddSource(avatar, 1.f);
    constraint->SetConstraintActive(true);
  }
  attached_ = true;
  return true;
}

void TaskTracker::ClearTargetsList() {
  if (PointerTargetsRuntimeRef* set = pointerTargets.Get()) set->Init();
}

eng::Routine TaskTracker::UpdateWay() {
  for (;;) {
    const PointerTargetsRuntimeRef* set = pointerTargets.Get();
    if (set && set->Count() > 0) {
      // The activated flag makes the show and hide tweens start only when the set changes between
      // empty and filled, not on each frame.
      if (!activated) Activation();
      currentWay = TrackerSystemManager::Instance()->GetClosestPath(OverrideY(transform().position(), 0.f));
    } else if (activated) {
      Deactivation();
    }
    co_await eng::NextFrame();
  }
}

void TaskTracker::Activation() {
  activated = true;
  eng::Transform& arrow = transform();
  currentWay = TrackerSystemManager::Instance()->GetClosestPath(OverrideY(arrow.position(), 0.f));
  // A hide tween may still be running on the same scale and would fight the new one.
  currentTween.Kill();
  currentTween = eng::Tweens::Scale(arrow, glm::vec3(1.f), kShowSeconds).SetEase(eng::Ease::OutElastic);
  if (currentWay.empty()) return;
  const glm::vec3& aim = currentWay.size() == 1 ? currentWay[0] : currentWay[1];
  // The arrow snaps to its direction here, so it appears already aimed; later turns are smoothed
  // in TurnAndScaleArrow.
  if (FlatDirection(arrow.position(), aim, dir)) arrow.SetRotation(eng::LookRotation(dir, kUp));
}

void TaskTracker::Deactivation() {
  activated = false;
  currentTween.Kill();
  currentTween = eng::Tweens::Scale(transform(), glm::vec3(0.f), kHideSeconds);
}

// One entry whose object is gone is enough to make OnFrame hide the dots and leave the arrow as it
// is, because Count() includes such entries.
bool TaskTracker::SetHoldsMissingTarget() const {
  const PointerTargetsRuntimeRef* set = pointerTargets.Get();
  if (!set) return false;
  for (const eng::Ref<eng::GameObject>& t : set->currentTargets)
    if (!t) return true;
  return false;
}

void TaskTracker::OnFrame() {
  if (!attached_) AttachToPlayer();
  const PointerTargetsRuntimeRef* set = pointerTargets.Get();
  // The empty check also protects TurnAndScaleArrow, which reads the last point of currentWay
  // without testing it.
  if (!set || set->Count() == 0 || SetHoldsMissingTarget() || currentWay.empty()) {
    usedPoints_ = 0;
    HideDotsFrom(0);
    return;
  }
  TrackerSystemManager* manager = TrackerSystemManager::Instance();
  int used = 0;
  if (currentWay.size() >= 2 && manager->currentTargetPathState) {
    used = PlaceDots(manager->GetPathCorners());
    // The dots are placed anew every frame, but the pop-in plays only for a new target or when the
    // path was off before. Otherwise the marks would restart from zero on each frame.
    if (manager->currentTarget != lastTarget || !displayWayCreated) {
      PopIn(used);
      lastTarget = manager->currentTarget;
      displayWayCreated = true;
    }
  } else {
    displayWayCreated = false;
  }
  usedPoints_ = used;
  HideDotsFrom(used);
  TurnAndScaleArrow();
}

// Walks the corners from last to first, so dot 0 lies at the target end, and returns how many pool
// entries were used. The spacing carries on across corners through remainder.
int TaskTracker::PlaceDots(const std::vector<glm::vec3>& corners) {
  if (corners.size() < 2) return 0;
  const int pool = static_cast<int>(pathDisplayPoints.size());
  const glm::vec3 arrow = transform().position();
  int used = 0;
  float remainder = 0.f;  // carried over from the previous segment
  for (size_t i = corners.size() - 1; i > 0; --i) {
    const glm::vec3& start = corners[i];
    const float length = glm::distance(start, corners[i - 1]);
    if (length <= 0.f) continue;
    const glm::vec3 direction = (corners[i - 1] - start) / length;
    float along = 0.f;
    for (;;) {
      // This check also ends the loop when displayPointsDist is 0, since along would then never
      // pass the segment's length.
      if (used >= pool) return used;  // a path longer than the pool shows its target end only
      if (remainder > 0.f) {
        along = remainder;
        remainder = 0.f;
      }
      if (eng::GameObject* dot = pathDisplayPoints[static_cast<size_t>(used)].Get()) {
        dot->SetActive(true);
        const glm::vec3 at = start + direction * along;
        dot->transform().SetPosition(at);
        dot->transform().SetLocalScale(glm::vec3(ShrinkNear(PlanarDistance(arrow, at), pathPointsRadius, 2.f)));
      }
      along += displayPointsDist;
      ++used;
      if (along > length) {
        // With a spacing of 1 and a segment of 2.5, dots stand at 0, 1 and 2; along reaches 3, so
        // the next segment begins 0.5 in.
        remainder = along - length;
        break;
      }
    }
  }
  return used;
}

void TaskTracker::PopIn(int used) {
  for (int k = used - 1; k >= 0; --k) {
    eng::GameObject* dot = pathDisplayPoints[static_cast<size_t>(k)].Get();
    eng::Transform* mark = dot ? FirstChild(*dot) : nullptr;
    if (!mark) continue;
    // The highest index, at the avatar's end, starts first: with 4 dots, dot 3 has no delay and
    // dot 0 waits 0.15 s, so the path grows towards the target.
    const int c = used - 1 - k;
    // An earlier pop-in may still be running on this mark and would compete with the new one.
    eng::Tweens::KillAll(*mark);
    mark->SetLocalScale(glm::vec3(0.f));
    eng::Tweens::Scale(*mark, kMarkScale, kMarkSeconds)
        .SetEase(eng::Ease::OutElastic, kMarkAmplitude)
        .SetDelay(static_cast<float>(c) * kMarkStagger);
  }
}

void TaskTracker::HideDot(eng::GameObject& dot) {
  // A hidden dot has no running mark tween: they are killed when it is hidden and only
  // started again for dots on the path.
  if (!dot.activeSelf()) return;
  if (eng::Transform* mark = FirstChild(dot)) eng::Tweens::KillAll(*mark);
  dot.SetActive(false);
}

void TaskTracker::HideDotsFrom(int first) {
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < pathDisplayPoints.size(); ++i)
    if (eng::GameObject* dot = pathDisplayPoints[i].Get()) HideDot(*dot);
}

void TaskTracker::TurnAndScaleArrow() {
  eng::Transform& arrow = transform();
  const float dt = eng::Time::deltaTime();
  // The share of the remaining gap closed this frame: 0.02 s gives 0.1, and from 0.2 s on the
  // arrow reaches its goal at once.
  const float f = std::clamp(dt * kFollowRate, 0.f, 1.f);
  dist = PlanarDistance(arrow.position(), currentWay.back());
  const bool single = currentWay.size() == 1;
  const bool aimed = FlatDirection(arrow.position(), single ? currentWay[0] : currentWay[1], dir);
  // While a show tween runs it alone sets the scale; easing here at the same time would disturb
  // it.
  if (!currentTween.IsActive()) {
    glm::vec3 goal(1.f);
    if (!single) {
      // A longer way shrinks the arrow as the end of the way comes near; a way of one point keeps
      // full size as its goal.
      targetScale = glm::vec3(ShrinkNear(dist, arrowRadius, 1.f));
      goal = targetScale;
    }
    const glm::vec3 scale = arrow.localScale();
    arrow.SetLocalScale(scale + (goal - scale) * f);
  }
  // An aim point on the arrow itself keeps the arrow's current facing.
  if (!aimed) return;
  targetRot = eng::LookRotation(dir, kUp);
  arrow.SetRotation(Nlerp(arrow.rotation(), targetRot, std::min(dt * kFollowRate, 1.f)));
}
