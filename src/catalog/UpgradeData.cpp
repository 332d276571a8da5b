// One upgrade track: stored level, price and value curves, shop description.
#include "catalog/UpgradeData.h"

#include <algorithm>

#include "core/FloatText.h"
#include "core/MoneyRounding.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"

// Keeps the level of one upgrade track in the preferences and derives its price and value from it.
// Init loads the level and must run before the derived fields are read. Upgrade stores the next
// level and refreshes the value, while the price waits for CalculateCurrentPrice or
// GetCurrentPrice.
void UpgradeData::Describe(eng::TypeBuilder<UpgradeData>& t) {
  t.Field("upgrade_pref_name", &UpgradeData::upgrade_pref_name)
      .Field("upgrade_title", &UpgradeData::upgrade_title)
      .Field("upgrade_icon", &UpgradeData::upgrade_icon)
      .Field("upgradeValue", &UpgradeData::upgradeValue)
      .Field("basePrice", &UpgradeData::basePrice)
      .Range(0, kPriceLimit)
      .Field("pricePerLevel", &UpgradeData::pricePerLevel)
      .Range(0, kPriceLimit)
      .Field("priceAddPerLevelExpo", &UpgradeData::priceAddPerLevelExpo)
      .Range(0, kPriceLimit)
      .Field("baseUpgradeValue", &UpgradeData::baseUpgradeValue)
      .Range(-1e6, 1e6)
      .Field("upgradeValuePerLevelAdd", &UpgradeData::upgradeValuePerLevelAdd)
      .Range(-1e6, 1e6)
      .Field("suffixForValue", &UpgradeData::suffixForValue)
      .Field("maxLevel", &UpgradeData::maxLevel)
      .Range(0, kLevelLimit)
      .Field("currentValue", &UpgradeData::currentValue)
      .Field("currentLevel", &UpgradeData::currentLevel)
      .Range(0, kLevelLimit)
      .Field("currentPrice", &UpgradeData::currentPrice)
      .Range(0, kPriceLimit)
      .Op("Init", &UpgradeData::Init)
      .Op("CalculateCurrentPrice", &UpgradeData::CalculateCurrentPrice)
      .Op("CalculateCurrentValue", &UpgradeData::CalculateCurrentValue)
      .Op("Upgrade", &UpgradeData::Upgrade);
}

// Linear in the level: with the default base of 1 and step of 1, level 3 gives 4.
float UpgradeData::ValueAt(int level) const {
  return baseUpgradeValue + upgradeValuePerLevelAdd * static_cast<float>(level);
}

void UpgradeData::Init() {
  // A stored level outside 0..kLevelLimit (an edited or foreign file) counts as the nearest end,
  // so that no price or value worked from it overflows.
  currentLevel = std::clamp(eng::Prefs::Main().GetInt(PrefKey(), 0), 0, kLevelLimit);
  // Both calculations read currentLevel, so they follow the load.
  CalculateCurrentPrice();
  CalculateCurrentValue();
}

void UpgradeData::CalculateCurrentPrice() {
  const double level = static_cast<double>(currentLevel);
  // Worked in doubles and capped, so that no level or price converts out of range.
  const double raw = static_cast<double>(basePrice) + static_cast<double>(priceAddPerLevelExpo) * level * level;
  // The cap comes before the conversion, because a double too large for int has no defined result.
  // The cast then drops the fraction.
  const int price = static_cast<int>(std::clamp(raw, 0.0, static_cast<double>(kPriceLimit)));
  // With the defaults, level 3 costs 100 + 10 * 9 = 190 and stays exact, while level 12 gives 1540
  // and is rounded to a hundred. The test uses the truncated price, so 999.9 counts as 999 and is
  // not rounded.
  currentPrice = price >= 1000 ? RoundToHundred(static_cast<float>(price)) : static_cast<float>(price);
}

void UpgradeData::CalculateCurrentValue() { currentValue = ValueAt(currentLevel); }

float UpgradeData::GetNextValue() const { return ValueAt(currentLevel + 1); }

int UpgradeData::GetCurrentPrice() {
  // Upgrade leaves currentPrice at the price of the level just bought, so it is worked out again
  // here before it is returned.
  CalculateCurrentPrice();
  return static_cast<int>(currentPrice);
}

void UpgradeData::Upgrade() {
  ++currentLevel;
  // Written after the increment, so the preferences hold the new level. Tracks that share the key
  // see it when they next run Init.
  eng::Prefs::Main().SetInt(PrefKey(), currentLevel);
  CalculateCurrentValue();
}

bool UpgradeData::isMaxLevel() const { return currentLevel == maxLevel; }

std::string UpgradeData::GetDescription() const {
  // Reads the cached currentValue but works out the next value afresh, so currentValue must match
  // currentLevel. With the defaults at level 2 the two numbers are 3 and 4.
  return "Increase from " + FloatToText(currentValue) + suffixForValue + " to " + FloatToText(GetNextValue()) +
         suffixForValue + ".";
}
