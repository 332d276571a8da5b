// Camera math: projections and the conversions between world, screen and viewport.
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
glm::vec2 HalfExtents(const CameraParams& c) {
  // With the default size 5 and a 540 x 960 picture this is 2.8125 x 5.
  if (c.orthographic) return {c.orthographicSize * c.Aspect(), c.orthographicSize};
  // The field of view is the full vertical angle, so half of it is used: 60 degrees gives about
  // 0.577 high and 0.325 wide at 540 x 960.
  const float halfHeight = std::tan(glm::radians(c.fieldOfView) * 0.5f);
  return {halfHeight * c.Aspect(), halfHeight};
}

glm::vec2 ScreenToViewport(const CameraParams& c, const glm::vec2& screen) {
  // A picture without width or height maps to 0 instead of dividing by zero.
  return {c.pixelWidth > 0 ? screen.x / static_cast<float>(c.pixelWidth) : 0.f,
          c.pixelHeight > 0 ? screen.y / static_cast<float>(c.pixelHeight) : 0.f};
}

}  // namespace

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  // A forward vector of almost no length has no direction, so the identity rotation is returned.
  if (len < 1e-8f) return glm::quat(1.f, 0.f, 0.f, 0.f);
  const glm::vec3 z = forward / len;
  glm::vec3 x = glm::cross(up, z);
  // When up is parallel to forward the cross product vanishes. World up replaces it, or +X when
  // forward itself is nearly vertical, so looking straight down still gives a valid rotation.
  if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::mat4 ViewMatrix(const CameraParams& c) {
  // The camera's local axes are right = +X, up = +Y, forward = +Z; OpenGL's view space
  // looks down -Z, so the local z axis is flipped.
  const glm::mat3 inv = glm::mat3_cast(glm::conjugate(c.rotation));
  glm::mat4 view(inv);
  // The inverse of rotate-then-translate: the position has to be turned by the inverse rotation
  // before it is negated.
  view[3] = glm::vec4(-(inv * c.position), 1.f);
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f));
  return flipZ * view;
}

glm::mat4 ProjectionMatrix(const CameraParams& c) {
  if (c.orthographic) {
    const glm::vec2 h = HalfExtents(c);
    return glm::ortho(-h.x, h.x, -h.y, h.y, c.nearClip, c.farClip);
  }
  return glm::perspective(glm::radians(c.fieldOfView), c.Aspect(), c.nearClip, c.farClip);
}

glm::mat4 ViewProjectionMatrix(const CameraParams& c) { return ProjectionMatrix(c) * ViewMatrix(c); }

glm::vec3 ViewportToWorldPoint(const CameraParams& c, const glm::vec3& viewport) {
  const glm::vec2 ndc(viewport.x * 2.f - 1.f, viewport.y * 2.f - 1.f);
  const glm::vec2 h = HalfExtents(c);
  const float depth = viewport.z;
  // In perspective the offsets grow with depth: viewport (1, 0.5) at depth 10 with the default
  // lens lies about 3.25 to the right and 10 ahead. In orthographic view they do not depend on
  // depth.
  const glm::vec3 local = c.orthographic ? glm::vec3(ndc.x * h.x, ndc.y * h.y, depth)
                                         : glm::vec3(ndc.x * h.x, ndc.y * h.y, 1.f) * depth;
  return c.position + c.rotation * local;
}

glm::vec3 ScreenToWorldPoint(const CameraParams& c, const glm::vec3& screen) {
  const glm::vec2 v = ScreenToViewport(c, glm::vec2(screen));
  return ViewportToWorldPoint(c, glm::vec3(v, screen.z));
}

glm::vec3 WorldToViewportPoint(const CameraParams& c, const glm::vec3& world) {
  const glm::vec3 local = glm::conjugate(c.rotation) * (world - c.position);
  const glm::vec2 h = HalfExtents(c);
  glm::vec2 ndc;
  if (c.orthographic) {
    ndc = glm::vec2(local.x / h.x, local.y / h.y);
  } else {
    // Points on the camera plane have no projection; keep them far outside the view.
    const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
    ndc = glm::vec2(local.x / (depth * h.x), local.y / (depth * h.y));
  }
  // The signed depth is returned, not the adjusted divisor. Behind a perspective camera the
  // divisor is negative and x and y come out mirrored, so check z before using them.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

glm::vec3 WorldToScreenPoint(const CameraParams& c, const glm::vec3& world) {
  const glm::vec3 v = WorldToViewportPoint(c, world);
  return {v.x * static_cast<float>(c.pixelWidth), v.y * static_cast<float>(c.pixelHeight), v.z};
}

Ray ViewportPointToRay(const CameraParams& c, const glm::vec2& viewport) {
  Ray ray;
  ray.origin = ViewportToWorldPoint(c, glm::vec3(viewport, c.nearClip));
  // Orthographic rays are all parallel. Perspective rays fan out from the camera position, which
  // needs a near clip above zero for the difference to have a length.
  ray.direction = c.orthographic ? c.Forward() : glm::normalize(ray.origin - c.position);
  return ray;
}

Ray ScreenPointToRay(const CameraParams& c, const glm::vec2& screen) {
  return ViewportPointToRay(c, ScreenToViewport(c, screen));
}

bool IntersectHorizontalPlane(const Ray& ray, float height, glm::vec3& hit) {
  // A ray this close to horizontal counts as parallel and misses, even if it lies in the plane.
  if (std::abs(ray.direction.y) < 1e-8f) return false;
  const float t = (height - ray.origin.y) / ray.direction.y;
  // The plane is behind the origin; hit is left untouched on every miss.
  if (t < 0.f) return false;
  hit = ray.GetPoint(t);
  return true;
}

}  // namespace eng
