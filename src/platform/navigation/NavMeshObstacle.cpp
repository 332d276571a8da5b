// NavMeshObstacle: its footprint and height range in world space.
#include "platform/navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace eng {

// Adds the obstacle's world-space footprint and height range to the build input, or nothing when
// carve is off. Signs are dropped, so mirrored scales still give positive sizes.
void NavMeshObstacle::AppendTo(NavBuildInput& input) const {
  if (!carve) return;
  const Transform& t = transform();
  const glm::vec3 s = glm::abs(t.lossyScale());
  const glm::vec3 c = t.TransformPoint(center);
  NavObstacle o;
  o.center = c;
  float halfHeight;
  if (shape == NavMeshObstacleShape::Box) {
    const glm::vec3 half = glm::abs(size) * s * 0.5f;
    o.shape = NavObstacleShape::Box;
    o.halfExtents = glm::vec2(std::max(half.x, 0.01f), std::max(half.z, 0.01f));
    o.rotation = YawDegrees(t.rotation());
    halfHeight = half.y;
  } else {
    o.shape = NavObstacleShape::Circle;
    // A circle cannot stretch, so the larger horizontal scale wins: radius 0.5 at scales 2 and 3
    // gives 1.5.
    o.radius = std::max(std::fabs(radius) * std::max(s.x, s.z), 0.01f);
    halfHeight = std::fabs(height) * s.y * 0.5f;
  }
  o.minY = c.y - halfHeight;
  o.maxY = c.y + halfHeight;
  input.obstacles.push_back(o);
}

}  // namespace eng
