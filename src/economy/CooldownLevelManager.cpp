// A stopwatch of unscaled time.
#include "economy/CooldownLevelManager.h"

#include "platform/Registry.h"
#include "platform/Time.h"

// The registered operations start and stop a per-frame routine that accumulates unscaled time in a
// public field, readable while counting and after the stop.
void CooldownLevelManager::Describe(eng::TypeBuilder<CooldownLevelManager>& t) {
  t.Field("timeSpend", &CooldownLevelManager::timeSpend)
      .Op("StartCooldown", &CooldownLevelManager::StartCooldown)
      .Op("EndCooldown", &CooldownLevelManager::EndCooldown);
}

void CooldownLevelManager::StartCooldown() {
  // Zeroed before the routine starts, so its first addition is kept.
  timeSpend = 0.f;
  StartRoutine(LocalUpdate());
}

void CooldownLevelManager::EndCooldown() { StopAllRoutines(); }

eng::Routine CooldownLevelManager::LocalUpdate() {
  for (;;) {
    timeSpend += eng::Time::unscaledDeltaTime();
    co_await eng::NextFrame();
  }
}
