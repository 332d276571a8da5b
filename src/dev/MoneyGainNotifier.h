// Watches the money value and announces what it gained, gathered into one amount per pickup.
#pragma once

#include "core/DataBank.h"
#include "platform/AuthoredEvent.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Registry.h"

// Each frame it compares the money with the value of the previous frame. Rises add up
// until the money has not risen for `gatherSeconds`; then onGain runs once with the sum
// (so the notes of one burst show as one amount). Falls (payments, purchases) are not
// announced. The value found on the first frame is the starting point: loading the stored
// balance announces nothing.
class MoneyGainNotifier : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<MoneyGainNotifier>& t);

  eng::Ref<MoneyData> moneyData;     // the value watched
  float gatherSeconds = 0.3f;        // quiet time that closes a gathered amount
  eng::AuthoredEvent<float> onGain;  // run with the gathered amount (> 0)

  void OnFrame() override;

 private:
  bool seen_ = false;
  float last_ = 0.f;
  float pending_ = 0.f;
  float quiet_ = 0.f;
};
