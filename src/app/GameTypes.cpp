// Registration of every module's types, called once at start-up.
#include "app/App.h"
#include "core/CoreTypes.h"
#include "platform/Registry.h"

void RegisterAllTypes() {
  eng::Registry& r = eng::Registry::Get();
  eng::RegisterEngineTypes(r);
  RegisterCoreTypes(r);
}
