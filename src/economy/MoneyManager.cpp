// The money store: balance load on the first frame, save on every change, add, test, spend.
#include "economy/MoneyManager.h"

#include <climits>
#include <cmath>

#include "core/FloatText.h"
#include "platform/Prefs.h"

namespace {

// Float to 32-bit int by truncation toward zero; NaN and out-of-range values give INT_MIN,
// as the processor's own conversion does.
int TruncateToInt(float value) {
  if (!(value > -2147483904.f && value < 2147483648.f)) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

void MoneyManager::Describe(eng::TypeBuilder<MoneyManager>& t) {
  t.Field("moneyData", &MoneyManager::moneyData)
      .Field("valueText", &MoneyManager::valueText)
      .Field("lastValue", &MoneyManager::lastValue)
      .Op("SetValue", &MoneyManager::SetValue)
      .Op("AddMoney", &MoneyManager::AddMoney)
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
  if (eng::TextLabel* label = valueText.Get()) label->SetText(std::to_string(TruncateToInt(value)));
  lastValue = value;
  if (moneyData) eng::Prefs::Main().SetFloat(kPrefKey, moneyData->Value());
}

void MoneyManager::AddMoney(float value) {
  if (!moneyData) return;
  moneyData->SetValue(moneyData->Value() + value);
}

bool MoneyManager::HasMoney(float value) { return moneyData && value <= moneyData->Value(); }

bool MoneyManager::HasMoneyThenSpend(float value) {
  if (!HasMoney(value)) return false;
  moneyData->SetValue(moneyData->Value() - value);
  return true;
}

float MoneyManager::RoundToHundred(float value) {
  const float x = value / 100.f;
  float r = std::floor(x);
  const float fraction = x - r;
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(r, 2.f) != 0.f)) r += 1.f;
  return r * 100.f;
}

std::string MoneyManager::ConvertToStringK(float value) { return FloatToText(value / 1000.f) + "k"; }
