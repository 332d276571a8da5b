// Registers the money store, the upgrade tracks and the stopwatches.
#include "economy/EconomyTypes.h"

#include "economy/CoolDownEvent.h"
#include "economy/CooldownLevelManager.h"
#include "economy/MoneyManager.h"
#include "economy/UpgradeData.h"
#include "platform/Registry.h"

void RegisterEconomyTypes(eng::Registry& r) {
  r.Asset<UpgradeData>("UpgradeData");
  r.Component<MoneyManager>("MoneyManager");
  r.Component<CoolDownEvent>("CoolDownEvent");
  r.Component<CooldownLevelManager>("CooldownLevelManager");
}
