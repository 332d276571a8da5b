// Planning and following a path on the navigation surface, with a way out of corners.
#include "dev/PathSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {

glm::vec2 Ground(const glm::vec3& v) { return glm::vec2(v.x, v.z); }

// Seconds without progress that count as stuck, and the progress that counts.
constexpr float kStuckSeconds = 1.0f;
constexpr float kProgress = 0.2f;

}  // namespace

void PathSteering::Reset() {
  hasPath_ = false;
  corner_ = 0;
  plannedGoal_ = glm::vec3(1e9f);
  best_ = 1e9f;
  sinceProgress_ = 0.f;
  stuckCount_ = 0;
  sidestep_ = 0.f;
}

void PathSteering::Plan(const glm::vec3& from, const glm::vec3& goal) {
  plannedGoal_ = goal;
  sincePlan_ = 0.f;
  corner_ = 0;
  hasPath_ = false;
  if (!agent_) return;
  agent_->transform().SetPosition(from);
  if (agent_->CalculatePath(goal, path_) && path_.corners().size() >= 2) {
    hasPath_ = true;
    corner_ = 1;
  }
}

glm::vec2 PathSteering::Steer(const glm::vec3& from, const glm::vec3& goal, float arriveRadius, float dt) {
  const glm::vec2 here = Ground(from);
  const float straight = glm::length(Ground(goal) - here);
  if (straight < arriveRadius) {
    remaining_ = straight;
    best_ = straight;
    sinceProgress_ = 0.f;
    return glm::vec2(0.f);
  }

  sincePlan_ += dt;
  if (glm::length(Ground(goal - plannedGoal_)) > 0.3f || sincePlan_ >= replanSeconds) Plan(from, goal);

  // Follow the plan: skip the corners already reached, aim at the next one.
  glm::vec2 aim = Ground(goal);
  float ahead = straight;
  if (hasPath_) {
    const auto& corners = path_.corners();
    while (corner_ + 1 < corners.size() && glm::length(Ground(corners[corner_]) - here) < cornerReach) ++corner_;
    aim = Ground(corners[corner_]);
    ahead = glm::length(aim - here);
    for (size_t i = corner_; i + 1 < corners.size(); ++i) ahead += glm::length(Ground(corners[i + 1] - corners[i]));
  }
  remaining_ = ahead;

  // Progress watch: no gain for a while means a wall or a table is in the way.
  if (ahead < best_ - kProgress) {
    best_ = ahead;
    sinceProgress_ = 0.f;
    stuckCount_ = 0;
  } else {
    sinceProgress_ += dt;
    if (sinceProgress_ >= kStuckSeconds) {
      sinceProgress_ = 0.f;
      best_ = ahead;
      ++stuckCount_;
      Plan(from, goal);
      if (stuckCount_ >= 2) {
        const glm::vec2 toward = aim - here;
        const glm::vec2 side = glm::length(toward) > 1e-4f ? glm::normalize(glm::vec2(-toward.y, toward.x)) : glm::vec2(1.f, 0.f);
        sidestepDir_ = eng::Random::Range(0, 2) == 0 ? side : -side;
        sidestep_ = 0.45f;
      }
    }
  }
  if (sidestep_ > 0.f) {
    sidestep_ -= dt;
    return sidestepDir_;
  }

  glm::vec2 dir = aim - here;
  const float len = glm::length(dir);
  if (len < 1e-4f) return glm::vec2(0.f);
  dir /= len;
  // Ease off near the goal so the body, which keeps sliding, stops on it.
  const float push = std::clamp(straight / slowRadius, minPush, 1.f);
  return dir * push;
}
