// Steering over the navigation surface for a body pushed by a stick: plan, follow, get unstuck.
#pragma once

#include <glm/glm.hpp>

#include "platform/navigation/NavMeshPath.h"

namespace eng {
class NavMeshAgent;
}

// Plans with a navigation agent that never walks (it only answers path queries from its
// transform, which Steer moves to the mover first) and follows the path's corners. The
// plan is redone when the goal moves, every `replanSeconds`, and when the mover makes no
// progress; a mover that stays stuck sidesteps for a moment. Without a path (no surface
// yet, goal off the surface) it heads straight for the goal.
class PathSteering {
 public:
  float replanSeconds = 0.6f;
  float cornerReach = 0.45f;  // a corner closer than this counts as passed
  float slowRadius = 1.6f;    // the stick eases off within this distance of the goal
  float minPush = 0.3f;       // the weakest push while still on the way

  void SetAgent(eng::NavMeshAgent* agent) { agent_ = agent; }

  // The stick direction on the ground (x, z) toward goal, length 0..1; zero once within
  // arriveRadius of the goal (straight-line distance on the ground).
  glm::vec2 Steer(const glm::vec3& from, const glm::vec3& goal, float arriveRadius, float dt);
  // Forgets the plan (a new task starts).
  void Reset();

  // Length of the plan still ahead, or the straight distance without one.
  float remaining() const { return remaining_; }

 private:
  void Plan(const glm::vec3& from, const glm::vec3& goal);

  eng::NavMeshAgent* agent_ = nullptr;
  eng::NavMeshPath path_;
  bool hasPath_ = false;
  size_t corner_ = 0;
  glm::vec3 plannedGoal_{1e9f};
  float sincePlan_ = 0.f;
  float remaining_ = 0.f;
  float best_ = 1e9f;         // the smallest remaining distance since progress was last seen
  float sinceProgress_ = 0.f;
  int stuckCount_ = 0;
  float sidestep_ = 0.f;      // seconds of sidestep left
  glm::vec2 sidestepDir_{0.f};
};
