// One upgrade track: a stored level, a squared price curve and a linear value curve.
#pragma once

#include <string>

#include "core/DataBank.h"
#include "platform/DataAsset.h"
#include "platform/RegistryFwd.h"

// The level is stored under "Upgrade_" + upgrade_pref_name (int, 0 when missing); tracks with
// the same name share it. The run-time fields are valid once Init ran (the shop calls it).
class UpgradeData : public eng::DataAsset {
 public:
  static void Describe(eng::TypeBuilder<UpgradeData>& t);
  // Bounds of authored prices and levels (prices are whole numbers of money in an int).
  static constexpr float kPriceLimit = 1e9f;
  static constexpr int kLevelLimit = 10000;

  std::string upgrade_pref_name;
  std::string upgrade_title;
  std::string upgrade_icon;              // sprite name of the shop row's icon
  eng::Ref<FloatData> upgradeValue;      // carried by the asset; nothing reads or writes it
  float basePrice = 100.f;               // price of the first level
  float pricePerLevel = 50.f;            // carried by the asset; the price curve ignores it
  float priceAddPerLevelExpo = 10.f;     // coefficient of the squared level in the price
  float baseUpgradeValue = 1.f;          // value at level 0
  float upgradeValuePerLevelAdd = 1.f;   // value added by each level
  std::string suffixForValue;            // written after each number of the description
  int maxLevel = 0;                      // the top level; buying stops when currentLevel equals it

  float currentValue = 0.f;  // value at currentLevel
  int currentLevel = 0;      // levels bought so far
  float currentPrice = 0.f;  // price of the next level, a whole number

  // The preference key of the level: "Upgrade_" + upgrade_pref_name.
  std::string PrefKey() const { return "Upgrade_" + upgrade_pref_name; }

  // Loads the stored level, then the price and the value.
  void Init();
  // currentPrice <- trunc(basePrice + priceAddPerLevelExpo * L * L), rounded to the hundred
  // from 1000 on.
  void CalculateCurrentPrice();
  // currentValue <- value at currentLevel.
  void CalculateCurrentValue();
  // Value at currentLevel + 1.
  float GetNextValue() const;
  // Recomputes currentPrice and returns it as an int.
  int GetCurrentPrice();
  // One level more, stored at once; the value follows, the price is left as it was.
  void Upgrade();
  // currentLevel equals maxLevel (a stored level above the top keeps selling).
  bool isMaxLevel() const;
  // "Increase from <current><suffix> to <next><suffix>."
  std::string GetDescription() const;

 private:
  float ValueAt(int level) const;
};
