// The authored settings asset and the names of its frame-rate choice.
#include "settings/SettingsData.h"

#include "platform/Registry.h"

namespace eng {
// Describes the authored settings to the data registry and turns the two frame-rate fields into
// one number.
template <>
const std::vector<std::pair<std::string, SettingsData::TARGET_FPS>>& EnumInfo<SettingsData::TARGET_FPS>::Values() {
  static const std::vector<std::pair<std::string, SettingsData::TARGET_FPS>> v{{"_30", SettingsData::TARGET_FPS::_30},
                                                                               {"_60", SettingsData::TARGET_FPS::_60}};
  return v;
}
}  // namespace eng

void SettingsData::Describe(eng::TypeBuilder<SettingsData>& t) {
  // Range comes straight after customFPS in the chain, so a new field must not be put between
  // them.
  t.Field("customFrameRate", &SettingsData::customFrameRate)
      .Field("targetFrameRate", &SettingsData::targetFrameRate)
      .Field("customFPS", &SettingsData::customFPS)
      .Range(1, 1000)
      .Field("debugMode", &SettingsData::debugMode)
      .Field("showFPS", &SettingsData::showFPS)
      .Field("displayDollarSymbol", &SettingsData::displayDollarSymbol);
}

int SettingsData::TargetFramesPerSecond() const {
  // The custom rate wins: with customFrameRate set and customFPS 45 the result is 45, even if
  // targetFrameRate is _60.
  if (customFrameRate) return customFPS;
  return targetFrameRate == TARGET_FPS::_30 ? 30 : 60;
}
