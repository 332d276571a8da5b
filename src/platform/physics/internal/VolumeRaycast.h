// Ray casts against footprints extruded over a height range, and against horizontal planes.
#pragma once

#include <box2d/box2d.h>
#include <glm/vec3.hpp>

namespace eng {

// A ray with a unit direction, tested over t in [0, length].
struct Ray3 {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  float length = 0.0f;
};

enum class VolumeRayResult { Miss, Hit, OriginInside };

// The volume is the shape's footprint (placed by xf on the ground plane) between heights
// minY and maxY. On Hit, t is the entry distance and normal the entered face's normal.
VolumeRayResult RaycastVolume(const b2Shape& shape, const b2Transform& xf, float minY,
                              float maxY, const Ray3& ray, float& t, glm::vec3& normal);

// The plane y = height, seen from both sides; a ray starting on it does not hit it.
bool RaycastPlane(float height, const Ray3& ray, float& t, glm::vec3& normal);

}  // namespace eng
