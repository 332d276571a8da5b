// A reusable path on the navigation surface: its corner points and whether it arrives.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace eng {

enum class NavPathStatus {
  Invalid,   // no path: corners is empty
  Partial,   // the end is unreachable; the path leads to the nearest reachable point
  Complete,  // the path reaches the (on-surface) end point
};

// Filled by NavMesh::CalculatePath. Make one per user and keep it: the corner storage is
// reserved on construction and reused by every query.
class NavPath {
 public:
  static constexpr int kMaxCorners = 256;

  NavPath() { corners.reserve(kMaxCorners); }

  void Clear() {
    corners.clear();
    status = NavPathStatus::Invalid;
  }
  // Sum of the corner-to-corner distances.
  float Length() const;

  // From the start (projected onto the surface) to the end, first corner at the start.
  std::vector<glm::vec3> corners;
  NavPathStatus status = NavPathStatus::Invalid;
};

}  // namespace eng
