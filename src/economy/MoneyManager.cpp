// The money store: balance load on the first frame, save on every change, add, test, spend.
#include "economy/MoneyManager.h"

#include <climits>
#include <cmath>

#include "core/FloatText.h"
#include "core/MoneyRounding.h"
#include "economy/UpgradeManager.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"

namespace {

// Float to 32-bit int by truncation toward zero; NaN and out-of-range values give INT_MIN,
// as the processor's own conversion does.
int TruncateToInt(float value) {
  if (!(value > -2147483904.f && value < 2147483648.f)) return INT_MIN;
  return static_cast<int>(value);
}

// The counter's punch: duration in seconds, swings per second, backward swing size, and the
// uniform punch on a rise and on a fall.
constexpr float kPunchSeconds = 0.2f;
constexpr int kPunchVibrato = 1;
constexpr float kPunchElasticity = 0.1f;
constexpr float kPunchUp = 0.4f;
constexpr float kPunchDown = -0.25f;

void RefreshBuyIndicator() { UpgradeManager::Instance()->ShouldDisplayBuyable(); }

}  // namespace

void MoneyManager::Describe(eng::TypeBuilder<MoneyManager>& t) {
  t.Field("moneyData", &MoneyManager::moneyData)
      .Field("valueText", &MoneyManager::valueText)
      .Field("lastValue", &MoneyManager::lastValue)
      .Op("SetValue", &MoneyManager::SetValue)
      .Op("AddMoney", &MoneyManager::AddMoney)
      .Op("HasMoney", &MoneyManager::HasMoney)
      .Op("HasMoneyThenSpend", &MoneyManager::HasMoneyThenSpend);
}

void MoneyManager::OnStart() {
  if (!moneyData) return;
  // The load is written before the subscription, so it does not reach SetValue by itself.
  moneyData->SetValue(eng::Prefs::Main().GetFloat(kPrefKey, 0.f));
  moneyData->AddOnValueChange(Handler());
  subscribed_ = true;
  SetValue(moneyData->Value());
}

void MoneyManager::OnDestroy() {
  // The value store outlives the scene: a handler left behind would call a freed manager.
  if (subscribed_ && moneyData) moneyData->RemoveOnValueChange(Handler());
  subscribed_ = false;
}

void MoneyManager::SetValue(float value) {
  RefreshBuyIndicator();
  if (eng::TextLabel* label = valueText.Get()) {
    label->SetText(CounterText(value));
    if (value > lastValue || value < lastValue) {
      eng::Transform& counter = label->transform();
      counter.SetLocalScale(glm::vec3(1.f));
      tween.Kill();
      const float a = value > lastValue ? kPunchUp : kPunchDown;
      tween = eng::Tweens::PunchScale(counter, glm::vec3(a), kPunchSeconds, kPunchVibrato, kPunchElasticity);
    }
  }
  lastValue = value;
  if (moneyData) eng::Prefs::Main().SetFloat(kPrefKey, moneyData->Value());
}

std::string MoneyManager::CounterText(float value) { return std::to_string(TruncateToInt(value)); }

void MoneyManager::AddMoney(float value) {
  // A NaN or infinite amount would stick to the balance (and its stored value) for good.
  if (!moneyData || !std::isfinite(value)) return;
  moneyData->SetValue(moneyData->Value() + value);
  RefreshBuyIndicator();
}

bool MoneyManager::HasMoney(float value) { return moneyData && value <= moneyData->Value(); }

bool MoneyManager::HasMoneyThenSpend(float value) {
  if (!HasMoney(value)) return false;
  moneyData->SetValue(moneyData->Value() - value);
  RefreshBuyIndicator();
  return true;
}

float MoneyManager::RoundToHundred(float value) { return ::RoundToHundred(value); }

std::string MoneyManager::ConvertToStringK(float value) { return FloatToText(value / 1000.f) + "k"; }
