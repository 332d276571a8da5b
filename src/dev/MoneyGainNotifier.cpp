// Gathering the money's rises into announced amounts, in the HUD counter's whole units.
#include "dev/MoneyGainNotifier.h"

#include <cmath>

#include "core/DataProvider.h"
#include "platform/Registry.h"
#include "platform/Time.h"

// Turns rises of a watched money value into two events, one for a new amount and one for its
// growth. OnFrame compares each reading with last_; open_ and the quiet_ timer decide whether a
// rise starts afresh or adds to amount_.
void MoneyGainNotifier::Describe(eng::TypeBuilder<MoneyGainNotifier>& t) {
  t.Field("moneyData", &MoneyGainNotifier::moneyData)
      .Field("gatherSeconds", &MoneyGainNotifier::gatherSeconds)
      .Field("onGain", &MoneyGainNotifier::onGain)
      .Field("onGrow", &MoneyGainNotifier::onGrow);
}

void MoneyGainNotifier::OnFrame() {
  MoneyData* money = moneyData.Get();
  if (!money || !DataProvider<float>::HasValue(money->GetName())) return;
  const float value = money->Value();
  // Returning before last_ is written keeps a NaN or infinity out of later comparisons.
  if (!std::isfinite(value)) return;
  if (!seen_) {
    seen_ = true;
    last_ = value;
    return;
  }
  if (value > last_) {
    // Going from 10.6 to 11.2 gives 1, though the raw rise is 0.6.
    const float rise = std::trunc(value) - std::trunc(last_);
    if (!open_) amount_ = 0.f;
    open_ = true;
    quiet_ = 0.f;
    if (rise > 0.f) {
      // amount_ can still be 0 while open_ is set, when earlier rises stayed within one unit, so
      // onGain waits for the first whole one.
      const bool first = amount_ == 0.f;
      amount_ += rise;
      if (first) {
        onGain.Invoke(amount_);
      } else {
        onGrow.Invoke(amount_);
      }
    }
  } else if (open_) {
    quiet_ += eng::Time::deltaTime();
    if (quiet_ >= gatherSeconds) open_ = false;
  }
  last_ = value;
}
