// A camera rig that keeps a fixed offset from its target, easing after it, inside a box.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"

// Each late frame the object moves toward (the target's position, clamped on the ground to
// focusMin..focusMax) + offset, closing `followSharpness` of the gap per second
// (exponentially, so it never overshoots). The rotation is left as authored. On its first
// frame it snaps to the target. Without a target it stays where it is.
class FixedFollowCamera : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<FixedFollowCamera>& t);

  eng::Ref<eng::Transform> target;
  glm::vec3 offset{0.f, 20.f, -13.f};  // world units from the focus point
  float followSharpness = 6.f;         // 1/s; 0 or less snaps every frame
  glm::vec2 focusMin{-1e6f, -1e6f};    // x, z bounds of the focus point
  glm::vec2 focusMax{1e6f, 1e6f};

  // Puts the rig at its goal at once.
  void Snap();

  void OnStart() override { Snap(); }
  void OnLateFrame() override;

 private:
  glm::vec3 Goal() const;
};
