// What the scene's game flow does to whichever restaurant is live, since the scene's data
// cannot name objects of a level copied later.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"

// Sits beside the level loader. The live restaurant is the one RestaurantManager of the scene
// (a restaurant being destroyed this frame no longer counts).
class RestaurantSwitch : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<RestaurantSwitch>& t);

  glm::vec3 avatarStart{0.f, 0.f, 11.5f};  // where the avatar stands when a restaurant opens

  // Arrivals on or off: the live restaurant's manager is enabled or disabled.
  void SetRestaurantEnabled(bool enabled);
  // Puts the avatar at avatarStart, at rest, with empty hands.
  void PlaceAvatar();
};
