// One bank note of a table's payout: spins, waits for the avatar, then flies to it and pays.
#pragma once

#include "catalog/UpgradeData.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

// Stored (inactive) -> scaling in (its burst's Toggle) -> armed (Toggle: isKeepable, value)
// -> collected once the avatar comes strictly within cashMagnetData's current value: it
// shrinks for 0.4 s, then pays the value it carried when collected, while it flies to 1.5
// above the avatar and is stored again on arrival.
class Billet : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<Billet>& t);

  eng::Ref<UpgradeData> cashMagnetData;  // pickup radius track: currentValue in world units
  float value = 0.f;                     // what this note pays when collected
  bool isKeepable = false;               // armed and not yet collected

  // Arms the note with the share v, at its burst's origin; stops a flight still running.
  // initpos is not used.
  void Toggle(float v, const glm::vec3& initpos);
  // The flight has arrived: the note is stored again.
  void OnReach();
  // The flight: follows the point 1.5 above the avatar every physics step until within 0.2.
  eng::Routine MoveToPlayer();

  // Called by the burst right before it re-uses this note. A pickup still shrinking pays at
  // once; the share of a note still lying armed is kept and added to its next arming; the
  // flight and the tweens of an earlier burst end here, so only the new burst arms it.
  void Recall();

  void OnFrame() override;

 private:
  eng::Tween shrink_;  // the pickup's shrink, which pays on completion
  float carry_ = 0.f;  // an uncollected share carried into the next arming
};
