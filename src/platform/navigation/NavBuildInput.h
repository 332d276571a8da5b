// What a navigation surface is built from: walkable floors and the obstacles standing on them.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

// A flat walkable rectangle: centre (its y is the floor height), half size along its own x
// and z, turned by rotation degrees about +Y (same yaw convention as transforms).
struct NavFloorRect {
  glm::vec3 center{0.0f};
  glm::vec2 halfExtents{0.5f, 0.5f};  // (x, z), each > 0
  float rotation = 0.0f;
};

// A walkable triangle in world space, any winding. Triangles steeper than the settings'
// maximum slope are not walkable.
struct NavTriangle {
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  glm::vec3 c{0.0f};
};

enum class NavObstacleShape { Box, Circle };

// A footprint that agents keep clear of (by their radius) wherever its height range meets
// the space an agent stands in: a floor at height f is blocked when minY < f + agent height
// and maxY > f.
struct NavObstacle {
  NavObstacleShape shape = NavObstacleShape::Box;
  glm::vec3 center{0.0f};             // x and z; y is ignored
  glm::vec2 halfExtents{0.5f, 0.5f};  // Box: half size along its own (x, z)
  float radius = 0.5f;                // Circle
  float rotation = 0.0f;              // Box: yaw in degrees
  float minY = 0.0f;
  float maxY = 2.0f;
};

struct NavBuildInput {
  std::vector<NavFloorRect> floors;
  std::vector<NavTriangle> triangles;
  std::vector<NavObstacle> obstacles;
};

}  // namespace eng
