// Springy loose parts (a hat, a ponytail, an antenna) that lag and wobble behind their parent.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"

namespace eng {

// Each bone is pulled toward its rest pose under its parent by a damped spring simulated in
// world space, so it trails when the parent moves and wobbles when it stops; it also leans
// toward the way it trails. The rest pose is the bone's local pose when the component is
// created. Switching the component off (SetEnabled(false)) puts every bone back at rest;
// switching it on starts from rest.
class SecondaryMotion : public Component {
 public:
  std::vector<Ref<Transform>> bones;  // empty: this component's own object
  float stiffness = 150.f;   // spring pull per unit of lag, 1/s^2
  float damping = 9.f;       // velocity damping, 1/s
  float maxDistance = 0.15f; // the lag never exceeds this (world units)
  float tilt = 150.f;        // lean in degrees per world unit of lag (0: no lean)

  static void Describe(TypeBuilder<SecondaryMotion>& t);

  // World-space lag of a bone behind its rest position.
  glm::vec3 Lag(int bone) const;

  // Advances the springs by dt seconds (OnLateFrame calls it).
  void Simulate(float dt);

  void OnCreate() override { Capture(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;

 private:
  struct Bone {
    Ref<Transform> transform;
    glm::vec3 restPosition{0.f};  // local
    glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 position{0.f};      // simulated, world
    glm::vec3 velocity{0.f};
  };
  void Capture();
  glm::vec3 RestWorld(const Bone& b) const;

  std::vector<Bone> state_;
  bool captured_ = false;
};

}  // namespace eng
