// NavMeshFloor: its rectangle in world space.
#include "platform/navigation/NavMeshFloor.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace eng {

// Turns the floor into a world-space rectangle for the build: local x and z sizes are scaled and
// halved, so size 1 at scale 6 gives a half extent of 3.
void NavMeshFloor::AppendTo(NavBuildInput& input) const {
  const Transform& t = transform();
  const glm::vec3 s = t.lossyScale();
  NavFloorRect r;
  r.center = t.TransformPoint(center);
  r.halfExtents = glm::vec2(std::max(std::fabs(size.x * s.x) * 0.5f, 0.01f),
                            std::max(std::fabs(size.y * s.z) * 0.5f, 0.01f));
  r.rotation = YawDegrees(t.rotation());
  input.floors.push_back(r);
}

}  // namespace eng
