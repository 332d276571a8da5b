// One upgrade track: stored level, price and value curves, shop description.
#include "economy/UpgradeData.h"

#include "core/FloatText.h"
#include "economy/MoneyManager.h"
#include "platform/Prefs.h"

// Keeps an upgrade track's level in the preferences and derives its price and value from that
// level. Init must run first, because it loads the level the other calculations start from. A
// purchase raises and saves the level and updates the value, while the price is worked out again
// whenever GetCurrentPrice is called.
void UpgradeData::Describe(eng::TypeBuilder<UpgradeData>& t) {
  t.Field("upgrade_pref_name", &UpgradeData::upgrade_pref_name)
      .Field("upgrade_title", &UpgradeData::upgrade_title)
      .Field("upgrade_icon", &UpgradeData::upgrade_icon)
      .Field("upgradeValue", &UpgradeData::upgradeValue)
      .Field("basePrice", &UpgradeData::basePrice)
      .Field("pricePerLevel", &UpgradeData::pricePerLevel)
      .Field("priceAddPerLevelExpo", &UpgradeData::priceAddPerLevelExpo)
      .Field("baseUpgradeValue", &UpgradeData::baseUpgradeValue)
      .Field("upgradeValuePerLevelAdd", &UpgradeData::upgradeValuePerLevelAdd)
      .Field("suffixForValue", &UpgradeData::suffixForValue)
      .Field("maxLevel", &UpgradeData::maxLevel)
      .Field("currentValue", &UpgradeData::currentValue)
      .Field("currentLevel", &UpgradeData::currentLevel)
      .Field("currentPrice", &UpgradeData::currentPrice)
      .Op("Init", &UpgradeData::Init)
      .Op("CalculateCurrentPrice", &UpgradeData::CalculateCurrentPrice)
      .Op("CalculateCurrentValue", &UpgradeData::CalculateCurrentValue)
      .Op("Upgrade", &UpgradeData::Upgrade);
}

float UpgradeData::ValueAt(int level) const {
  return baseUpgradeValue + upgradeValuePerLevelAdd * static_cast<float>(level);
}

void UpgradeData::Init() {
  // A track with no stored level starts at 0, where the price is basePrice cut to whole units and
  // the value is baseUpgradeValue.
  currentLevel = eng::Prefs::Main().GetInt(PrefKey(), 0);
  CalculateCurrentPrice();
  CalculateCurrentValue();
}

void UpgradeData::CalculateCurrentPrice() {
  const float level = static_cast<float>(currentLevel);
  // The price grows with the square of the level: base 100 and factor 50 give 900 at level 4 and
  // 1350 at level 5.
  const int price = static_cast<int>(basePrice + priceAddPerLevelExpo * level * level);
  // Only prices from 1000 up are rounded to hundreds, so 900 stays 900 while 1350, an exact half,
  // goes to the even hundred 1400.
  currentPrice = price >= 1000 ? MoneyManager::RoundToHundred(static_cast<float>(price)) : static_cast<float>(price);
}

void UpgradeData::CalculateCurrentValue() { currentValue = ValueAt(currentLevel); }

float UpgradeData::GetNextValue() const { return ValueAt(currentLevel + 1); }

int UpgradeData::GetCurrentPrice() {
  CalculateCurrentPrice();
  return static_cast<int>(currentPrice);
}

void UpgradeData::Upgrade() {
  ++currentLevel;
  // Saved at once under the key Init reads, so the new level is there at the next load.
  eng::Prefs::Main().SetInt(PrefKey(), currentLevel);
  CalculateCurrentValue();
}

bool UpgradeData::isMaxLevel() const { return currentLevel == maxLevel; }

std::string UpgradeData::GetDescription() const {
  return "Increase from " + FloatToText(currentValue) + suffixForValue + " to " + FloatToText(GetNextValue()) +
         suffixForValue + ".";
}
