// Upgrade tracks: price and value curves, the stored level, the shop description.
#include "catalog/UpgradeData.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "../economy/EconomyTestSupport.h"
#include "core/FloatText.h"

namespace {

// Checks upgrade tracks as a shop would use them: a level is read from the preferences, and price,
// value and description follow from it. Track makes an asset bound to a preference name, Init
// loads the level stored under "Upgrade_" plus that name, and Upgrade writes the next one back.
// The stored level is the shared state, so most tests set the preference first and call Init
// afterwards.
class UpgradeDataTest : public EconomyTest {
 protected:
  UpgradeData* Track(const std::string& prefName) {
    // The counter gives each track its own asset name, so two tracks with one preference name are
    // still separate assets.
    auto* t = eng::AssetLibrary::Create<UpgradeData>("Track" + std::to_string(++made_));
    t->upgrade_pref_name = prefName;
    t->maxLevel = 30;
    return t;
  }
  int made_ = 0;
};

// With the defaults the price is 100 + 10 * level * level. Level 9 gives 910 and stays as it is;
// level 11 gives 1310, which is past a thousand and becomes 1300.
TEST_F(UpgradeDataTest, DefaultPricesGrowWithTheSquareAndRoundToHundredsFromAThousand) {
  const std::vector<int> expected = {100, 110, 140, 190, 260, 350, 460, 590, 740, 910, 1100, 1300, 1500, 1800, 2100, 2400};
  UpgradeData* t = Track("eat");
  for (int level = 0; level < static_cast<int>(expected.size()); ++level) {
    t->currentLevel = level;
    EXPECT_EQ(t->GetCurrentPrice(), expected[level]) << "level " << level;
  }
  t->currentLevel = 25;  // 6350 lies halfway: to the even hundred
  EXPECT_EQ(t->GetCurrentPrice(), 6400);
  // GetCurrentPrice also stores what it worked out, so the field matches after the call.
  EXPECT_EQ(t->currentPrice, 6400.f);
}

// With nothing stored the level is 0, so price and value are the bases themselves, and the next
// value is one step on: 1.5 + 0.5 = 2.
TEST_F(UpgradeDataTest, ANewPlayerStartsAtLevelZero) {
  UpgradeData* t = Track("tips");
  t->basePrice = 250.f;
  t->baseUpgradeValue = 1.5f;
  t->upgradeValuePerLevelAdd = 0.5f;
  t->Init();
  EXPECT_EQ(t->currentLevel, 0);
  EXPECT_EQ(t->currentPrice, 250.f);
  EXPECT_EQ(t->currentValue, 1.5f);
  EXPECT_EQ(t->GetNextValue(), 2.f);
  EXPECT_FALSE(eng::Prefs::Main().HasKey("Upgrade_tips")) << "loading writes nothing";
}

// The value is base plus step times level, 1 + 1 * 1 = 2 at level 1. Upgrade refreshes the value
// and the stored level, but the price stays at 110 until it is computed again.
TEST_F(UpgradeDataTest, UpgradeStoresTheLevelAndLeavesThePriceForTheNextReader) {
  eng::Prefs::Main().SetInt("Upgrade_meal", 1);
  UpgradeData* t = Track("meal");
  t->Init();
  EXPECT_EQ(t->GetCurrentPrice(), 110);
  EXPECT_EQ(t->currentValue, 2.f);
  t->Upgrade();
  EXPECT_EQ(t->currentLevel, 2);
  EXPECT_EQ(eng::Prefs::Main().GetInt("Upgrade_meal"), 2);
  EXPECT_EQ(t->currentValue, 3.f);
  // Read from the field on purpose: GetCurrentPrice would compute the price anew and hide the old
  // one.
  EXPECT_EQ(t->currentPrice, 110.f) << "Upgrade does not recompute the price";
  t->CalculateCurrentPrice();
  EXPECT_EQ(t->currentPrice, 140.f);
}

// The top is tested by equality, so a stored 7 with a maximum of 5 does not count as the top
// level.
TEST_F(UpgradeDataTest, OnlyTheExactTopLevelStopsSelling) {
  struct Case {
    int stored;
    bool atTop;
  };
  for (const Case c : {Case{4, false}, Case{5, true}, Case{7, false}}) {
    eng::Prefs::Main().SetInt("Upgrade_magnet", c.stored);
    UpgradeData* t = Track("magnet");
    t->maxLevel = 5;
    t->Init();
    EXPECT_EQ(t->isMaxLevel(), c.atTop) << "stored level " << c.stored;
  }
}

TEST_F(UpgradeDataTest, AStoredLevelFarOutOfRangeGivesBoundedPricesAndValues) {
  // An edited save: levels no play reaches must not overflow the price or the shop's text.
  for (const int stored : {100000, INT_MAX, INT_MIN, -1}) {
    SCOPED_TRACE(stored);
    eng::Prefs::Main().SetInt("Upgrade_far", stored);
    UpgradeData* t = Track("far");
    t->maxLevel = 8;
    t->basePrice = 150;
    t->priceAddPerLevelExpo = 60;
    t->Init();
    // Negative levels must come up to at least 0 and huge ones down to kLevelLimit, which is
    // separate from the track's maxLevel of 8.
    EXPECT_GE(t->currentLevel, 0);
    EXPECT_LE(t->currentLevel, UpgradeData::kLevelLimit);
    EXPECT_GE(t->GetCurrentPrice(), 0);
    EXPECT_LE(t->currentPrice, UpgradeData::kPriceLimit);
    EXPECT_TRUE(std::isfinite(t->GetNextValue()));
  }
}

// The second track sees both upgrades only because its Init runs after them; the level passes
// through the preferences, not between the assets.
TEST_F(UpgradeDataTest, TracksWithTheSameNameShareTheirLevel) {
  UpgradeData* a = Track("shared");
  UpgradeData* b = Track("shared");
  a->Init();
  a->Upgrade();
  a->Upgrade();
  b->Init();
  EXPECT_EQ(b->currentLevel, 2);
}

// For the second case level 1 gives 0.5 + 0.25 = 0.75 now and 1 next. The suffix follows both
// numbers, and an empty one adds nothing.
TEST_F(UpgradeDataTest, DescriptionNamesTheCurrentAndTheNextValue) {
  struct Case {
    float base, step;
    int level;
    std::string suffix, text;
  };
  const Case cases[] = {
      {1.f, 1.f, 2, "%", "Increase from 3% to 4%."},
      {0.5f, 0.25f, 1, "m", "Increase from 0.75m to 1m."},
      {2.f, 0.1f, 0, "", "Increase from 2 to 2.1."},
  };
  for (const Case& c : cases) {
    eng::Prefs::Main().SetInt("Upgrade_d", c.level);
    UpgradeData* t = Track("d");
    t->baseUpgradeValue = c.base;
    t->upgradeValuePerLevelAdd = c.step;
    t->suffixForValue = c.suffix;
    t->Init();
    EXPECT_EQ(t->GetDescription(), c.text);
  }
}

// Seven significant digits hide float error: the float nearest 2.1 is slightly below it but prints
// as 2.1.
TEST_F(UpgradeDataTest, DefaultFloatTextIsGeneralFormatWithSevenDigits) {
  struct Case {
    float value;
    const char* text;
  };
  // 1234567 just fits in seven digits; 12345678 does not, so it is rounded and takes an exponent.
  // On the small side 0.0001 is still written out and 0.00001 is not. Negative zero loses its
  // sign.
  const Case cases[] = {
      {3.f, "3"},          {1.2f, "1.2"},         {0.1f, "0.1"},          {-2.5f, "-2.5"},
      {-0.f, "0"},         {1234567.f, "1234567"}, {12345678.f, "1.234568E+07"},
      {0.0001f, "0.0001"}, {0.00001f, "1E-05"},    {1.f / 3.f, "0.3333333"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
}

// The keys in the text must match the field names, so renaming a field breaks the data files.
// upgradeValue names another asset and resolves to that FloatData.
TEST_F(UpgradeDataTest, LoadsFromDataFilesByItsFieldNames) {
  eng::AssetLibrary::LoadText(R"({"assets": [
      {"type": "FloatData", "name": "EatSpeed", "m_editorValue": 0},
      {"type": "UpgradeData", "name": "EatSpeedUpgrade", "upgrade_pref_name": "eatSpeed",
       "upgrade_title": "Eat speed", "upgrade_icon": "burger", "upgradeValue": "EatSpeed",
       "basePrice": 200, "pricePerLevel": 5, "priceAddPerLevelExpo": 20, "baseUpgradeValue": 0,
       "upgradeValuePerLevelAdd": 10, "suffixForValue": "%", "maxLevel": 10}]})",
                              "upgrades.json");
  auto* t = eng::AssetLibrary::Find<UpgradeData>("EatSpeedUpgrade");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->upgradeValue.Get(), eng::AssetLibrary::Find<FloatData>("EatSpeed"));
  EXPECT_EQ(t->upgrade_icon, "burger");
  eng::Prefs::Main().SetInt("Upgrade_eatSpeed", 3);
  t->Init();
  // At level 3 this is 200 + 20 * 9 = 380; pricePerLevel adds nothing to it.
  EXPECT_EQ(t->currentPrice, 380.f);
  EXPECT_EQ(t->GetDescription(), "Increase from 30% to 40%.");
}

}  // namespace
