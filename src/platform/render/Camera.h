// Camera parameters and the camera math (projections, screen and viewport conversions, rays);
// needs no GPU.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/RenderTypes.h"

namespace eng {

// Conventions:
// - World: +Y up. A camera, like every object, looks along +Z of its rotation, with +Y
//   up and +X to the right of the picture (the same right/up/forward as Transform).
// - Screen points are in pixels of the camera's picture, (0, 0) at the bottom-left corner,
//   (pixelWidth, pixelHeight) at the top-right. Viewport points are the same in 0..1.
// - The depth (z) of a screen or viewport point is the distance from the camera along its
//   forward axis, in world units.
struct CameraParams {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  bool orthographic = false;
  float fieldOfView = 60.f;       // vertical, degrees (perspective)
  float orthographicSize = 5.f;   // half of the view height, world units (orthographic)
  float nearClip = 0.3f;
  float farClip = 1000.f;
  int pixelWidth = 540;
  int pixelHeight = 960;
  Color backgroundColor{0.86f, 0.90f, 0.96f, 1.f};

  float Aspect() const {
    return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.f;
  }
  glm::vec3 Forward() const { return rotation * glm::vec3(0.f, 0.f, 1.f); }
  glm::vec3 Up() const { return rotation * glm::vec3(0.f, 1.f, 0.f); }
  glm::vec3 Right() const { return rotation * glm::vec3(1.f, 0.f, 0.f); }
};

// A half-line; direction has unit length.
struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The rotation whose +Z points along forward and whose +Y is as close to up as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.f, 1.f, 0.f));

// World to view space (OpenGL style: the camera looks down view -Z, +X right, +Y up).
glm::mat4 ViewMatrix(const CameraParams& camera);
// View to clip space, depth mapped to -1..1.
glm::mat4 ProjectionMatrix(const CameraParams& camera);
glm::mat4 ViewProjectionMatrix(const CameraParams& camera);

// Screen pixels (x, y, depth) to a world point at that depth along the camera forward.
glm::vec3 ScreenToWorldPoint(const CameraParams& camera, const glm::vec3& screen);
glm::vec3 ViewportToWorldPoint(const CameraParams& camera, const glm::vec3& viewport);
// World point to screen pixels (x, y) and depth along the camera forward (z); a point
// behind the camera has a negative z.
glm::vec3 WorldToScreenPoint(const CameraParams& camera, const glm::vec3& world);
glm::vec3 WorldToViewportPoint(const CameraParams& camera, const glm::vec3& world);

// The ray from the near plane through a screen or viewport point, away from the camera.
Ray ScreenPointToRay(const CameraParams& camera, const glm::vec2& screen);
Ray ViewportPointToRay(const CameraParams& camera, const glm::vec2& viewport);

// Where the ray meets the horizontal plane y = height, if it does in front of its origin.
bool IntersectHorizontalPlane(const Ray& ray, float height, glm::vec3& hit);

}  // namespace eng
