// Watches the money value and announces what it gained, gathered into one amount per pickup.
#pragma once

#include "core/DataBank.h"
#include "platform/AuthoredEvent.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

// Each frame it compares the money with the value of the previous frame, in the whole units
// the HUD's counter shows (truncated toward zero), so the amounts announced add up to what
// the counter moved. The first rise after a quiet spell opens an amount: onGain runs with it.
// Each further rise before the money has been quiet for `gatherSeconds` adds to the amount,
// and onGrow runs with the new total (so the notes of one burst count up on one popup). A
// rise within the same whole unit counts as activity but announces nothing. Falls
// (payments, purchases) are not announced. The value found on the first frame is the
// starting point: loading the stored balance announces nothing.
class MoneyGainNotifier : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<MoneyGainNotifier>& t);

  eng::Ref<MoneyData> moneyData;     // the value watched
  float gatherSeconds = 0.3f;        // quiet time that closes an amount
  eng::AuthoredEvent<float> onGain;  // a new amount opens, with its first rise (whole, > 0)
  eng::AuthoredEvent<float> onGrow;  // the open amount grew, with its total (whole, > 0)

  void OnFrame() override;

 private:
  bool seen_ = false;
  float last_ = 0.f;
  float amount_ = 0.f;  // the open amount, whole units; 0 = none announced yet
  bool open_ = false;   // a rise came within gatherSeconds
  float quiet_ = 0.f;   // seconds since the latest rise
};
