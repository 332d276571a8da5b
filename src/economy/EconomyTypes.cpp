// Registers the money store and feedback, bank notes, areas and their pads, the upgrade
// tracks and shop, and the stopwatches.
#include "economy/EconomyTypes.h"

#include "economy/Area.h"
#include "economy/AreaProgressReset.h"
#include "economy/AreaUnlocker.h"
#include "economy/Billet.h"
#include "economy/BoomBillet.h"
#include "economy/CoolDownEvent.h"
#include "economy/CooldownLevelManager.h"
#include "economy/MoneyFeedBack.h"
#include "economy/MoneyManager.h"
#include "catalog/UpgradeData.h"
#include "economy/UpgradeManager.h"
#include "economy/UpgradeSlot.h"
#include "platform/Registry.h"

// Ties each economy class to the text name the data registry is given for it. The names are plain
// strings, independent of the C++ identifiers, so renaming a class leaves its registered name
// unchanged.
void RegisterEconomyTypes(eng::Registry& r) {
  // The upgrade track is registered as an asset, unlike the components below: shop rows refer to
  // it through a field.
  r.Asset<UpgradeData>("UpgradeData");
  r.Component<MoneyManager>("MoneyManager");
  r.Component<MoneyFeedBack>("MoneyFeedBack");
  r.Component<Billet>("Billet");
  r.Component<BoomBillet>("BoomBillet");
  r.Component<Area>("Area");
  r.Component<AreaUnlocker>("AreaUnlocker");
  r.Component<AreaProgressReset>("AreaProgressReset");
  r.Component<UpgradeSlot>("UpgradeSlot");
  r.Component<UpgradeManager>("UpgradeManager");
  r.Component<CoolDownEvent>("CoolDownEvent");
  r.Component<CooldownLevelManager>("CooldownLevelManager");
}
