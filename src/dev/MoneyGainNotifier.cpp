// Gathering the money's rises into announced amounts.
#include "dev/MoneyGainNotifier.h"

#include <cmath>

#include "core/DataProvider.h"
#include "platform/Time.h"

void MoneyGainNotifier::Describe(eng::TypeBuilder<MoneyGainNotifier>& t) {
  t.Field("moneyData", &MoneyGainNotifier::moneyData)
      .Field("gatherSeconds", &MoneyGainNotifier::gatherSeconds)
      .Field("onGain", &MoneyGainNotifier::onGain);
}

void MoneyGainNotifier::OnFrame() {
  MoneyData* money = moneyData.Get();
  if (!money || !DataProvider<float>::HasValue(money->GetName())) return;
  const float value = money->Value();
  if (!std::isfinite(value)) return;
  if (!seen_) {
    seen_ = true;
    last_ = value;
    return;
  }
  if (value > last_) {
    pending_ += value - last_;
    quiet_ = 0.f;
  } else if (pending_ > 0.f) {
    quiet_ += eng::Time::deltaTime();
    if (quiet_ >= gatherSeconds) {
      const float gained = pending_;
      pending_ = 0.f;
      onGain.Invoke(gained);
    }
  }
  last_ = value;
}
