// A virtual camera: a pose and a lens that the camera brain copies into the main camera.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"

namespace eng {

class CameraNoise;

// What a virtual camera asks of the main camera: a world pose and a lens.
struct CameraState {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  float fieldOfView = 60.f;     // vertical, degrees
  float orthographicSize = 5.f;  // half the view height, world units
};

// The camera pose is this object's world transform, shaken by a CameraNoise on the same
// object when there is an enabled one. Among the enabled virtual cameras that are not
// children of a CameraMixer, the one of highest priority (the most recently enabled on a
// tie) drives the main camera (see CameraBrain). Enabling a virtual camera installs the
// brain in the frame loop.
class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60.f;
  float orthographicSize = 5.f;

  static void Describe(TypeBuilder<VirtualCamera>& t);

  // The pose and lens this camera asks for now.
  virtual CameraState State() const;
  // The noise component on this object, or null.
  CameraNoise* Noise() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
