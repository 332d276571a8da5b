// The guide path calculator: picks the nearest registered target and the navigation path to it.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/Singleton.h"
#include "guidance/PointerTargetsRuntimeRef.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

namespace eng {
class NavMeshAgent;
class NavMeshPath;
}  // namespace eng

// Its agent only answers path queries: it is moved to each query's start and never given a
// destination. One path object, made on creation, is reused by every query, and the sampled
// points live in one buffer reused as well, so a query allocates nothing once warmed up.
class TrackerSystemManager : public Singleton<TrackerSystemManager> {
 public:
  static void Describe(eng::TypeBuilder<TrackerSystemManager>& t);

  TrackerSystemManager();
  ~TrackerSystemManager() override;

  eng::Ref<PointerTargetsRuntimeRef> pointerTargets;  // the same set as the tracker's
  eng::Ref<eng::NavMeshAgent> agent;                  // the path calculator
  std::unique_ptr<eng::NavMeshPath> path;             // corners of the last computed path
  eng::Ref<eng::GameObject> currentTarget;            // chosen by the last query
  bool currentTargetPathState = false;                // needs-path flag of currentTarget

  // With the agent enabled: moves it to startPos, picks the registered target nearest to it
  // on the floor plane (first registered on ties; targets that no longer exist are passed
  // over) and computes the path to that target at height 0. With no live target the path is
  // emptied. With the agent disabled or absent, the previous path stays. Returns the points
  // of the path sampled at 1-unit steps; the buffer is valid until the next query.
  const std::vector<glm::vec3>& GetClosestPath(const glm::vec3& startPos);
  // The corners of the last computed path, first corner at the start (empty without a path).
  const std::vector<glm::vec3>& GetPathCorners() const;

  void OnCreate() override;

 private:
  std::vector<glm::vec3> way_;  // sampled points of the last query
};
