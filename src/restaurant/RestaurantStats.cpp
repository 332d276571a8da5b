// The restaurant's statistics contributor and its meal and seating counts.
#include "restaurant/RestaurantStats.h"

#include <vector>

#include "core/DataProvider.h"
#include "economy/Area.h"
#include "economy/MoneyManager.h"
#include "catalog/UpgradeData.h"
#include "economy/UpgradeManager.h"
#include "economy/UpgradeSlot.h"
#include "flow/LevelLoader.h"
#include "flow/LevelTitle.h"
#include "guidance/OnboardManager.h"
#include "platform/Json.h"
#include "platform/Prefs.h"
#include "platform/RunStats.h"
#include "platform/Scene.h"
#include "restaurant/RestaurantManager.h"

namespace {

// One pair for the whole program, not one per manager. RestaurantManager::OnCreate restarts it, so
// creating another manager wipes the counts of the one before.
int g_mealsServed = 0;
int g_customersSeated = 0;

}  // namespace

void RestaurantStats::CountMealsServed(int meals) { g_mealsServed += meals; }
void RestaurantStats::CountCustomerSeated() { ++g_customersSeated; }
void RestaurantStats::ResetCounts() {
  g_mealsServed = 0;
  g_customersSeated = 0;
}
int RestaurantStats::mealsServed() { return g_mealsServed; }
int RestaurantStats::customersSeated() { return g_customersSeated; }

void AddRestaurantStats() {
  // The lambda captures nothing and looks up the scene each time it runs, so it can be registered
  // before any scene exists.
  eng::RunStats::AddContributor([](eng::Json& stats) {
    eng::Scene* scene = eng::Scene::Active();
    // Leaves before the first key is written, so a scene without a restaurant adds nothing to the
    // statistics.
    if (!scene || !scene->FindObjectOfType<RestaurantManager>(true)) return;

    // Stays 0 when there is no money manager, no money data or no stored value under the data's
    // name.
    double money = 0.0;
    if (const MoneyManager* store = scene->FindObjectOfType<MoneyManager>(true))
      if (const MoneyData* data = store->moneyData.Get())
        if (DataProvider<float>::HasValue(data->GetName())) money = data->Value();
    stats["money"] = money;
    stats["meals_served"] = g_mealsServed;
    stats["customers_seated"] = g_customersSeated;

    std::vector<Area*> areas;
    // Areas are gathered from the scene and not from RestaurantManager::areas, and decoration
    // areas count too, so the total can differ from the length of that list.
    scene->FindObjectsOfType<Area>(areas, true);
    int unlocked = 0;
    for (const Area* a : areas)
      if (a->unlocked) ++unlocked;
    stats["areas_unlocked"] = unlocked;
    stats["areas_total"] = static_cast<int>(areas.size());

    // Begins as an empty object, so a scene without a shop still reports {} for the levels. Tracks
    // are keyed by name: if two slots share one, the later slot's level stands.
    eng::Json levels = eng::Json::object();
    if (const UpgradeManager* shop = scene->FindObjectOfType<UpgradeManager>(true))
      for (const eng::Ref<UpgradeSlot>& slot : shop->myUpgradeSlots)
        if (slot)
          if (const UpgradeData* track = slot->myUpgradeData.Get()) levels[track->GetName()] = track->currentLevel;
    stats["upgrade_levels"] = levels;

    // Every win moves the counter on by one, so the counter is also the restaurants won.
    if (const LevelLoader* loader = scene->FindObjectOfType<LevelLoader>(true))
      if (const LevelsBank* bank = loader->levelsBank.Get()) {
        // The raw counter can be negative: -1 gives level -1 and levels_completed 0, while 3 gives
        // 3 for both.
        const int level = bank->CurrentLevelID();
        stats["level"] = level;
        stats["levels_completed"] = level > 0 ? level : 0;
        stats["restaurant"] = LevelDisplayName(loader->lastLevelData.Get());
      }

    const eng::Prefs& prefs = eng::Prefs::Main();
    // Just a stored 1 counts as done; a key that was never written reads as 0 and gives false.
    stats["tutorial_done"] = {prefs.GetInt(OnboardManager::kTuto1Key, 0) == 1,
                              prefs.GetInt(OnboardManager::kTuto2Key, 0) == 1};
  });
}
