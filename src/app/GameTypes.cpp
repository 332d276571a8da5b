// Registration of every module's types, called once at start-up.
#include "app/App.h"
#include "core/CoreTypes.h"
#include "economy/EconomyTypes.h"
#include "platform/Registry.h"
#include "settings/SettingsTypes.h"

void RegisterAllTypes() {
  eng::Registry& r = eng::Registry::Get();
  eng::RegisterEngineTypes(r);
  RegisterCoreTypes(r);
  RegisterEconomyTypes(r);
  RegisterSettingsTypes(r);
}
