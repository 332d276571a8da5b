// A path on the navigation surface as game code holds it: corner points and a status.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/NavPath.h"

namespace eng {

enum class NavMeshPathStatus {
  PathComplete,  // reaches the (on-surface) end point
  PathPartial,   // the end is unreachable; leads to the nearest reachable point
  PathInvalid,   // no path: no corners
};

// Filled by NavMeshAgent::CalculatePath. Make one per user and keep it: its corner storage
// is reserved once and reused by every query.
class NavMeshPath {
 public:
  // From the start (on the surface) to the end, first corner at the start.
  const std::vector<glm::vec3>& corners() const { return path_.corners; }
  NavMeshPathStatus status() const {
    switch (path_.status) {
      case NavPathStatus::Complete: return NavMeshPathStatus::PathComplete;
      case NavPathStatus::Partial: return NavMeshPathStatus::PathPartial;
      case NavPathStatus::Invalid: break;
    }
    return NavMeshPathStatus::PathInvalid;
  }
  // Sum of the corner-to-corner distances.
  float length() const { return path_.Length(); }
  void ClearCorners() { path_.Clear(); }

  NavPath& navPath() { return path_; }
  const NavPath& navPath() const { return path_; }

 private:
  NavPath path_;
};

}  // namespace eng
