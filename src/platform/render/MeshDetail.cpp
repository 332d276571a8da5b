// Segment counts of the levels of detail and the choice of a level by size.
#include "platform/render/MeshDetail.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
// Segments around the axis at each level; the finest is the built-in shapes' own cut.
constexpr int kSegments[kDetailLevels] = {16, 12, 8, 6, 4};
constexpr int kSphereRings[kDetailLevels] = {10, 7, 5, 4, 3};
constexpr int kCapsuleRings[kDetailLevels] = {8, 6, 4, 4, 2};
constexpr int kTorusSegments[kDetailLevels] = {24, 16, 12, 8, 6};
constexpr int kTorusSides[kDetailLevels] = {8, 6, 5, 4, 3};

}  // namespace

bool HasDetailLevels(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Sphere:
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cone:
    case PrimitiveShape::Torus: return true;
    default: return false;
  }
}

MeshData MakePrimitive(PrimitiveShape shape, int level) {
  const int l = std::clamp(level, 0, kDetailLevels - 1);
  switch (shape) {
    case PrimitiveShape::Cylinder: return MakeCylinder(0.5f, 1.f, kSegments[l]);
    case PrimitiveShape::Sphere: return MakeSphere(0.5f, kSegments[l], kSphereRings[l]);
    case PrimitiveShape::Capsule: return MakeCapsule(0.5f, 2.f, kSegments[l], kCapsuleRings[l]);
    case PrimitiveShape::Cone: return MakeCone(0.5f, 1.f, kSegments[l]);
    case PrimitiveShape::Torus: return MakeTorus(0.4f, 0.1f, kTorusSegments[l], kTorusSides[l]);
    default: return MakePrimitive(shape);
  }
}

int DetailLevelForRadius(float radius, float tolerance) {
  // A circle of radius r cut into n segments strays from its chords by r (1 - cos(pi / n)).
  for (int l = kDetailLevels - 1; l > 0; --l) {
    const float stray = radius * (1.f - std::cos(kPi / static_cast<float>(kSegments[l])));
    if (stray <= tolerance) return l;
  }
  return 0;
}

float ScreenRadius(const CameraParams& camera, const glm::vec3& centre, float radius) {
  const float halfHeight = 0.5f * static_cast<float>(camera.pixelHeight);
  if (camera.orthographic) return radius / std::max(camera.orthographicSize, 1e-6f) * halfHeight;
  const float depth = glm::dot(centre - camera.position, camera.Forward());
  if (depth <= radius) return 1e9f;
  const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return radius / (depth * std::max(tanHalf, 1e-6f)) * halfHeight;
}

}  // namespace eng
