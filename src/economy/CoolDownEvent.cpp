// A stopwatch of unscaled time.
#include "economy/CoolDownEvent.h"

#include "platform/Registry.h"
#include "platform/Time.h"

// A per-frame routine adds unscaled time to a public total, which the registered operations reset
// and start, or freeze.
void CoolDownEvent::Describe(eng::TypeBuilder<CoolDownEvent>& t) {
  t.Field("timeSpend", &CoolDownEvent::timeSpend)
      .Op("StartCooldown", &CoolDownEvent::StartCooldown)
      .Op("EndCooldown", &CoolDownEvent::EndCooldown);
}

void CoolDownEvent::StartCooldown() {
  timeSpend = 0.f;
  StartRoutine(LocalUpdate());
}

void CoolDownEvent::EndCooldown() { StopAllRoutines(); }

eng::Routine CoolDownEvent::LocalUpdate() {
  for (;;) {
    timeSpend += eng::Time::unscaledDeltaTime();
    // Yields until the next frame; without it this endless loop would never hand back control.
    co_await eng::NextFrame();
  }
}
