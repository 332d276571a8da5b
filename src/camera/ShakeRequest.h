// Lets a level shake the game view: its authored events reach the one camera shaker through
// this component, since a level's data cannot name objects outside itself.
#pragma once

#include "platform/Component.h"
#include "platform/RegistryFwd.h"

class ShakeRequest : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<ShakeRequest>& t);

  // VirtualCamShaking::Instance()->ShakeCamera(delay).
  void ShakeCamera(float delay);
};
