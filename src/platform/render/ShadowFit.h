// Fitting the sun's shadow map to the part of the ground the camera sees; needs no GPU.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"

namespace eng {

struct ShadowFrame {
  glm::mat4 view{1.f};
  glm::mat4 projection{1.f};
  glm::mat4 viewProjection{1.f};
  float texelWorldSize = 0.f;  // world size of one shadow-map texel
};

// An orthographic light frame along light.direction that covers the ground seen by the
// camera (the plane y = shadowGroundHeight, out to shadowDistance) and what stands on it
// up to shadowCasterHeight, with casters further towards the sun included. The frame is
// snapped to whole texels so shadows do not shimmer while the camera moves.
ShadowFrame FitShadowFrame(const CameraParams& camera, const LightParams& light, int mapSize);

}  // namespace eng
