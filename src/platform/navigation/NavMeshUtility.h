// Points laid along a navigation path at a fixed step, for guide dots and arrows.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/NavMeshPath.h"

namespace eng {

class NavMeshUtility {
 public:
  // Fills out with the path's first corner, then a point every step (> 0) measured along
  // the corners, then the last corner (a regular point within step / 1000 of it is that
  // corner). No corners give no points; a step of 0 or less gives no points either.
  // out keeps its capacity: no allocation once it has grown to the size a path needs.
  static void SamplePath(const NavMeshPath& path, float step, std::vector<glm::vec3>& out);
};

}  // namespace eng
