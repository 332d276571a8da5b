// A stopwatch of unscaled time, started and stopped by scene bindings.
#pragma once

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"

// Counts unscaled seconds from StartCooldown until EndCooldown; a time scale of 0 does not
// stop it. Each StartCooldown starts one more counting loop (two starts count twice as fast).
class CoolDownEvent : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<CoolDownEvent>& t);

  float timeSpend = 0.f;  // unscaled seconds since the last start

  // timeSpend <- 0, then counting starts; the current frame's duration is added at once.
  void StartCooldown();
  // Stops every routine of this component; timeSpend keeps the time counted so far.
  void EndCooldown();
  // Adds each frame's unscaled duration to timeSpend, forever.
  eng::Routine LocalUpdate();
};
