// Small floors and walls shared by the navigation tests.
#pragma once

#include <algorithm>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/navigation/NavBuildInput.h"

namespace eng::navtest {

// A floor at height 0 over x in [-hx, hx], z in [-hz, hz].
inline NavBuildInput Room(float hx, float hz) {
  NavBuildInput input;
  input.floors.push_back(NavFloorRect{glm::vec3(0.0f), glm::vec2(hx, hz)});
  return input;
}

inline NavObstacle Wall(const glm::vec3& center, float hx, float hz) {
  NavObstacle o;
  o.center = center;
  o.halfExtents = {hx, hz};
  return o;
}

// Whether the segment a-b crosses the rectangle [minX, maxX] × [minZ, maxZ] (x/z only).
inline bool SegmentCrossesRect(const glm::vec3& a, const glm::vec3& b, float minX, float maxX,
                               float minZ, float maxZ) {
  float t0 = 0.0f;
  float t1 = 1.0f;
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float p[2] = {a.x, a.z};
  const float lo[2] = {minX, minZ};
  const float hi[2] = {maxX, maxZ};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0.0f) {
      if (p[axis] < lo[axis] || p[axis] > hi[axis]) return false;
      continue;
    }
    float u0 = (lo[axis] - p[axis]) / d[axis];
    float u1 = (hi[axis] - p[axis]) / d[axis];
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace eng::navtest
