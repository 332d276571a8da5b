// The guide path calculator: picks the nearest registered target and the navigation path to it.
#include "guidance/TrackerSystemManager.h"

#include <glm/geometric.hpp>

#include "core/VectorUtils.h"
#include "platform/Registry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/NavMeshUtility.h"

namespace {
// Spacing of the sampled points along the path, world units.
constexpr float kSampleStep = 1.f;
}  // namespace

void TrackerSystemManager::Describe(eng::TypeBuilder<TrackerSystemManager>& t) {
  t.Field("pointerTargets", &TrackerSystemManager::pointerTargets).Field("agent", &TrackerSystemManager::agent);
}

// Constructor and destructor are defined here because the header only forward-declares
// NavMeshPath, and the unique_ptr needs the complete type to destroy it.
TrackerSystemManager::TrackerSystemManager() = default;
TrackerSystemManager::~TrackerSystemManager() = default;

void TrackerSystemManager::OnCreate() {
  if (!path) path = std::make_unique<eng::NavMeshPath>();
}

// One query runs in order: move the agent, scan the targets, compute the path, sample it. The
// sampling step runs even when the agent is off, so the caller then gets the points of the path
// left by an earlier query.
const std::vector<glm::vec3>& TrackerSystemManager::GetClosestPath(const glm::vec3& startPos) {
  eng::NavMeshAgent* a = agent.Get();
  if (a && a->isActiveAndEnabled() && path) {
    a->transform().SetPosition(startPos);
    const glm::vec3 from = a->transform().position();
    eng::GameObject* best = nullptr;
    bool bestNeedsPath = false;
    float bestDistance = 0.f;
    if (const PointerTargetsRuntimeRef* set = pointerTargets.Get()) {
      for (size_t i = 0; i < set->currentTargets.size(); ++i) {
        eng::GameObject* target = set->currentTargets[i].Get();
        if (!target) continue;
        // The start keeps its own height while targets are flattened. That height adds the same
        // term to each distance, so the order holds: from height 3, targets 4 and 6 away on the
        // floor measure 5 and about 6.7.
        const float d = glm::distance(from, OverrideY(target->transform().position(), 0.f));
        if (!best || d < bestDistance) {
          best = target;
          bestDistance = d;
          // The flags pair with the targets by index; a target beyond the end of the flag list
          // counts as not needing a path.
          bestNeedsPath = i < set->isPathTargets.size() && set->isPathTargets[i];
        }
      }
    }
    if (best) {
      currentTarget = best;
      currentTargetPathState = bestNeedsPath;
      a->CalculatePath(OverrideY(best->transform().position(), 0.f), *path);
    } else {
      currentTarget.Reset();
      path->ClearCorners();
    }
  }
  if (path)
    eng::NavMeshUtility::SamplePath(*path, kSampleStep, way_);
  else
    way_.clear();
  return way_;
}

const std::vector<glm::vec3>& TrackerSystemManager::GetPathCorners() const {
  // A static empty list gives the returned reference something lasting to point at when there is
  // no path.
  static const std::vector<glm::vec3> kNone;
  return path ? path->corners() : kNone;
}
