// Levels of detail of the round built-in shapes, and the level an object's size on screen needs.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

namespace eng {

// Level 0 is the finest cut (what MakePrimitive makes); each level after it has fewer segments.
constexpr int kDetailLevels = 5;

// True for the shapes with a round outline (cylinder, sphere, capsule, cone, torus): the
// shapes that have coarser levels. The others have level 0 only.
bool HasDetailLevels(PrimitiveShape shape);

// The unit shape of Mesh.h cut at a level (clamped to 0..kDetailLevels-1).
MeshData MakePrimitive(PrimitiveShape shape, int level);

// The coarsest level whose facets stay within `tolerance` of the true outline of a round
// shape whose radius measures `radius` in the same unit (pixels on screen, texels in a
// shadow map).
int DetailLevelForRadius(float radius, float tolerance = 1.f);

// The radius in pixels of a sphere as the camera shows it: large when the camera is inside
// it or nearly so.
float ScreenRadius(const CameraParams& camera, const glm::vec3& centre, float radius);

}  // namespace eng
