// Registers the observable values and shared references.
#include "core/CoreTypes.h"

#include "core/BoolData.h"
#include "core/DataBank.h"
#include "core/SharedRefs.h"
#include "platform/Registry.h"

namespace {
// A template because m_editorValue has a different type in each asset, while the two flags come
// from the shared DataBank base.
template <class T>
void RegisterValue(eng::Registry& r, const char* name) {
  r.Asset<T>(name)
      .Field("m_editorValue", &T::m_editorValue)
      .Field("SaveRuntimeEditorChanges", &T::SaveRuntimeEditorChanges)
      .Field("AllowChangesInDrawer", &T::AllowChangesInDrawer);
}
}  // namespace

void RegisterCoreTypes(eng::Registry& r) {
  // FloatData and MoneyData both hold a float but are registered as separate types under their own
  // names.
  RegisterValue<BoolData>(r, "BoolData");
  RegisterValue<IntData>(r, "IntData");
  RegisterValue<FloatData>(r, "FloatData");
  RegisterValue<StringData>(r, "StringData");
  RegisterValue<MoneyData>(r, "MoneyData");
  // The shared references are registered by name alone, without fields.
  r.Asset<PlayerRef>("PlayerRef");
  r.Asset<JoystickRef>("JoystickRef");
}
