// A sample marker on the floor steered by the on-screen joystick (or the move keys).
#pragma once

#include <glm/glm.hpp>

#include "platform/RegistryFwd.h"
#include "platform/ui/OnScreenJoystick.h"

// Moves its object over the ground plane at `speed` units per second along the joystick's
// direction (screen up is world +Z, screen right world +X), inside the area's x-z bounds,
// and turns it to face where it goes. Without a joystick the move keys steer it.
class SampleMarker : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<SampleMarker>& t);

  eng::Ref<eng::OnScreenJoystick> joystick;
  float speed = 4.f;
  glm::vec2 areaMin{-5.f, -5.f};  // x, z
  glm::vec2 areaMax{5.f, 5.f};

  void OnFrame() override;
};
