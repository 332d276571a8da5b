// Sampling of a corner polyline at a fixed spacing.
#include "platform/navigation/NavPathSampler.h"

#include <glm/geometric.hpp>

#include "platform/Assert.h"

namespace eng {

void SamplePathCorners(const std::vector<glm::vec3>& corners, float step,
                       std::vector<glm::vec3>& points) {
  ENG_ASSERT(step > 0.0f, "path sampling step must be > 0");
  points.clear();
  if (corners.empty()) return;
  points.push_back(corners.front());
  double walked = 0.0;  // polyline distance at the start of the current segment
  int next = 1;         // index of the next regular point, at distance next * step
  for (size_t i = 1; i < corners.size(); ++i) {
    const glm::vec3 a = corners[i - 1];
    const glm::vec3 b = corners[i];
    const double length = glm::distance(a, b);
    if (length <= 0.0) continue;
    while (next * static_cast<double>(step) <= walked + length) {
      const double t = (next * static_cast<double>(step) - walked) / length;
      points.push_back(a + (b - a) * static_cast<float>(t));
      ++next;
    }
    walked += length;
  }
  const glm::vec3& last = corners.back();
  if (glm::distance(points.back(), last) <= step * 1e-3f) {
    points.back() = last;
  } else {
    points.push_back(last);
  }
}

}  // namespace eng
