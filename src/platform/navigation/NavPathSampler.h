// Points laid along a path at a fixed spacing, as the guide dots and arrow need them.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/NavPath.h"

namespace eng {

// Fills points with: the first corner; then a point every step (> 0) measured along the
// corner polyline, walking across corners; then the last corner. When the last regular point
// lies within step / 1000 of the last corner it is that corner (no near-duplicate end).
// So a straight path of length 5.5 at step 1 gives 7 points (0, 1, ..., 5, 5.5) and one of
// length 5 gives 6. No corners give no points; one corner (or all corners equal) gives one.
// points keeps its capacity; nothing is allocated once it has grown to the needed size.
void SamplePathCorners(const std::vector<glm::vec3>& corners, float step,
                       std::vector<glm::vec3>& points);

inline void SampleNavPath(const NavPath& path, float step, std::vector<glm::vec3>& points) {
  SamplePathCorners(path.corners, step, points);
}

}  // namespace eng
