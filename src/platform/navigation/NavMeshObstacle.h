// An obstacle cut out of the navigation surface: walls, tables, counters.
#pragma once

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/navigation/NavBuildInput.h"

namespace eng {

enum class NavMeshObstacleShape { Box, Capsule };

// Agents keep their radius clear of the obstacle wherever its height range meets the space
// they stand in. Sizes are local, scaled by the object's world scale; a box turns with the
// object's yaw. Only enabled obstacles on active objects with carve set count, and only when
// the surface is (re)built: deactivating a wall and rebuilding opens the passage.
class NavMeshObstacle : public Component {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  glm::vec3 center{0.0f};  // local offset of the obstacle's centre
  glm::vec3 size{1.0f};    // Box: full size along local x, y and z
  float radius = 0.5f;     // Capsule: footprint radius
  float height = 2.0f;     // Capsule: full height
  bool carve = true;       // false leaves it out of the surface

  void AppendTo(NavBuildInput& input) const;
};

}  // namespace eng
