// Deleting the stored remaining prices of the current level's areas.
#include "economy/AreaProgressReset.h"

#include <vector>

#include "economy/Area.h"
#include "flow/LevelData.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"

// Follows the bank to its current sub-level and that level's prefab, then deletes the stored price
// of each area found there. A missing link in that chain ends the call with nothing deleted.
void AreaProgressReset::Describe(eng::TypeBuilder<AreaProgressReset>& t) {
  t.Field("levelsBank", &AreaProgressReset::levelsBank)
      .Op("ForgetCurrentLevelAreas", &AreaProgressReset::ForgetCurrentLevelAreas);
}

void AreaProgressReset::ForgetCurrentLevelAreas() {
  const LevelsBank* bank = levelsBank.Get();
  const LevelData* level = bank ? bank->GetCurrentSubLevel() : nullptr;
  const Level* prefab = level ? level->levelPrefab.Get() : nullptr;
  if (!prefab) return;
  std::vector<Area*> areas;
  prefab->gameObject().GetComponentsInChildren<Area>(areas, true);
  eng::Prefs& prefs = eng::Prefs::Main();
  // PrefKey builds the key from the area's prefix and ID, so it does not need the area's OnCreate
  // to have run.
  for (const Area* area : areas) prefs.DeleteKey(area->PrefKey());
}
