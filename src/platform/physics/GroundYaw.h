// Yaw angles of scene-object rotations, as the ground-plane bodies use them (internal).
#pragma once

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/Transform.h"

namespace eng {

// The heading of q in degrees, (-180, 180]: 0 faces +Z, 90 faces +X.
inline float YawOf(const glm::quat& q) {
  float y = EulerFromQuat(q).y;
  if (y > 180.0f) y -= 360.0f;
  return y;
}

// The rotation about +Y by yaw degrees.
inline glm::quat YawRotation(float yawDegrees) { return QuatFromEuler(glm::vec3(0.0f, yawDegrees, 0.0f)); }

// The smallest absolute difference of two yaws in degrees, 0..180.
inline float YawDistance(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

}  // namespace eng
