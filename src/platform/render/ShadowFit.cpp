// Shadow map fitting.
#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

ShadowFrame FitShadowFrame(const CameraParams& camera, const LightParams& light, int mapSize) {
  const glm::vec3 dir = glm::normalize(light.direction);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
  ShadowFrame frame;
  frame.view = glm::lookAt(glm::vec3(0.f), dir, up);

  // The visible ground: where the corner rays meet it, clamped to the shadow distance.
  const float ground = light.shadowGroundHeight;
  const float reach = std::max(light.shadowDistance, 1.f);
  glm::vec3 lo(1e30f), hi(-1e30f);
  const glm::vec2 corners[] = {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}};
  for (const glm::vec2& c : corners) {
    const Ray ray = ViewportPointToRay(camera, c);
    glm::vec3 hit;
    const bool hits = IntersectHorizontalPlane(ray, ground, hit);
    const float limit = camera.orthographic ? reach + camera.nearClip : reach;
    if (!hits || glm::length(hit - ray.origin) > limit) {
      hit = ray.GetPoint(limit);
      hit.y = ground;
    }
    for (float h : {0.f, light.shadowCasterHeight}) {
      const glm::vec3 p = glm::vec3(frame.view * glm::vec4(hit.x, ground + h, hit.z, 1.f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }

  // Square, whole-unit extents and texel-aligned edges keep the texel grid fixed in the world.
  const float size = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 1.f);
  const float texel = size / static_cast<float>(std::max(mapSize, 1));
  const glm::vec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
  const glm::vec2 minCorner = glm::floor((centre - size * 0.5f) / texel) * texel;
  // View space looks down -Z: the sun side has the largest z. Casters up to 60 units
  // towards the sun from the fitted volume still cast into it.
  const float nearPlane = -hi.z - 60.f;
  const float farPlane = -lo.z + 1.f;
  frame.projection = glm::ortho(minCorner.x, minCorner.x + size, minCorner.y, minCorner.y + size, nearPlane, farPlane);
  frame.viewProjection = frame.projection * frame.view;
  frame.texelWorldSize = texel;
  return frame;
}

}  // namespace eng
