// Registration of the guidance types: target set, pointer targets, guide arrow and path, onboarding,
// gesture overlay.
#include "guidance/GuidanceTypes.h"

#include "guidance/FirstLoopGuide.h"
#include "guidance/GestureHint.h"
#include "guidance/OnboardManager.h"
#include "guidance/PointerTarget.h"
#include "guidance/PointerTargetsRuntimeRef.h"
#include "guidance/SpendingHint.h"
#include "guidance/TaskTracker.h"
#include "guidance/TrackerSystemManager.h"
#include "guidance/TutorialManager.h"
#include "platform/Registry.h"

// Gives the guidance enums their names and registers the guidance asset and components with the
// registry. The two Values tables pair each name with its enumerator, while RegisterGuidanceTypes
// ties type names to the classes.
template <>
const std::vector<std::pair<std::string, TargetType>>& eng::EnumInfo<TargetType>::Values() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<std::pair<std::string, TargetType>> v{{"Global", TargetType::Global},
                                                                 {"Closest", TargetType::Closest}};
  return v;
}

// The names repeat the enumerators' spelling. An enumerator without a pair here has no name in
// this table.
template <>
const std::vector<std::pair<std::string, TutorialPhases>>& eng::EnumInfo<TutorialPhases>::Values() {
  static const std::vector<std::pair<std::string, TutorialPhases>> v{
      {"SWIPE_UP", TutorialPhases::SWIPE_UP}, {"SWIPE_RIGHT", TutorialPhases::SWIPE_RIGHT},
      {"TAP_TAP", TutorialPhases::TAP_TAP},   {"HOLD", TutorialPhases::HOLD},
      {"HOLD_OR_TAP", TutorialPhases::HOLD_OR_TAP}};
  return v;
}

void RegisterGuidanceTypes(eng::Registry& r) {
  // The target set is registered as an asset, unlike the types below, which are components that
  // sit on objects.
  r.Asset<PointerTargetsRuntimeRef>("PointerTargetsRuntimeRef");
  r.Component<PointerTarget>("PointerTarget");
  r.Component<TrackerSystemManager>("TrackerSystemManager");
  r.Component<TaskTracker>("TaskTracker");
  r.Component<OnboardManager>("OnboardManager");
  r.Component<FirstLoopGuide>("FirstLoopGuide");
  r.Component<SpendingHint>("SpendingHint");
  r.Component<GestureHint>("GestureHint");
  r.Component<TutorialManager>("TutorialManager");
}
