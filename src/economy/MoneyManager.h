// The money store: loads, persists, adds, tests and spends the money balance.
#pragma once

#include <string>

#include "core/DataBank.h"
#include "core/Singleton.h"
#include "platform/RegistryFwd.h"
#include "platform/TextLabel.h"
#include "platform/Tween.h"

// Mirrors the MoneyData value into the HUD counter and the preference key "valuemoney".
// The balance is loaded on the first frame; from then on every change of the value, by any
// writer (the unlock pads write MoneyData directly), is saved within the same call, punches
// the counter (up on a rise, down on a fall) and refreshes the shop's buy indicator.
class MoneyManager : public Singleton<MoneyManager> {
 public:
  static void Describe(eng::TypeBuilder<MoneyManager>& t);

  // Preference key of the balance (float).
  static constexpr const char* kPrefKey = "valuemoney";

  eng::Ref<MoneyData> moneyData;       // the balance; shared with the unlock pads
  eng::Ref<eng::TextLabel> valueText;  // the HUD counter; optional
  eng::Tween tween;                    // the punch running on the counter
  float lastValue = 0.f;               // the value the counter showed before the latest change

  // Change handler of the balance: buy indicator, counter text (whole units, truncated), a
  // punch when the value moved, then the save.
  void SetValue(float value);
  // money <- money + value, then the buy indicator; no sign check. A NaN or infinite amount
  // is ignored.
  void AddMoney(float value);
  // value <= money.
  bool HasMoney(float value);
  // When value <= money, spends it, refreshes the buy indicator and returns true; otherwise
  // changes nothing.
  bool HasMoneyThenSpend(float value);

  // The counter's text for a money value: its whole units, truncated toward zero, in plain
  // decimal (87.5 -> "87", -2.5 -> "-2"); NaN and values outside the int range read as the
  // processor's own conversion gives them. Money popups use it too, so both show the same.
  static std::string CounterText(float value);

  // The nearest multiple of 100, exact halves to the even hundred (1050 -> 1000, 1150 -> 1200).
  static float RoundToHundred(float value);
  // value / 1000 in the default float text, then "k": 1200 -> "1.2k".
  static std::string ConvertToStringK(float value);

  void OnStart() override;
  void OnDestroy() override;

 private:
  TypedHandler<float> Handler() { return TypedHandler<float>::Bind(this, &MoneyManager::SetValue); }
  bool subscribed_ = false;
};
