// Registers the settings asset, the settings components and the text bindings.
#include "settings/SettingsTypes.h"

#include "platform/Registry.h"
#include "settings/LinkLabelWithDataBank.h"
#include "settings/LinkLabelWithPreference.h"
#include "settings/QualityRow.h"
#include "settings/Reset.h"
#include "settings/SettingsData.h"
#include "settings/SettingsManager.h"
#include "settings/SettingsPanel.h"

// Binds each settings type to the name the registry knows it by: one asset and six components. The
// names are plain strings that data may refer to, so renaming a class need not change its string.
void RegisterSettingsTypes(eng::Registry& r) {
  r.Asset<SettingsData>("SettingsData");
  r.Component<SettingsManager>("SettingsManager");
  r.Component<SettingsPanel>("SettingsPanel");
  r.Component<Reset>("Reset");
  r.Component<QualityRow>("QualityRow");
  r.Component<LinkLabelWithDataBank>("LinkLabelWithDataBank");
  r.Component<LinkLabelWithPreference>("LinkLabelWithPreference");
}
