// The shared set of guidance targets: the scene objects the guide arrow may point at.
#include "guidance/PointerTargetsRuntimeRef.h"

#include "platform/Registry.h"

// Keeps the targets and their path flags in two parallel lists, so adding, removing and clearing
// must change both together.
void PointerTargetsRuntimeRef::Describe(eng::TypeBuilder<PointerTargetsRuntimeRef>& t) {
  t.Op("Init", &PointerTargetsRuntimeRef::Init);
}

void PointerTargetsRuntimeRef::Init() {
  currentTargets.clear();
  isPathTargets.clear();
}

void PointerTargetsRuntimeRef::AddPointerTarget(eng::GameObject* newIndicator, bool needPath) {
  currentTargets.emplace_back(newIndicator);
  isPathTargets.push_back(needPath);
}

void PointerTargetsRuntimeRef::RemovePointerTarget(eng::GameObject* newIndicator) {
  // Entries whose object is gone also read as null, so a null argument would otherwise remove one
  // of those.
  if (!newIndicator) return;
  for (size_t i = 0; i < currentTargets.size(); ++i) {
    if (currentTargets[i].Get() != newIndicator) continue;
    currentTargets.erase(currentTargets.begin() + static_cast<std::ptrdiff_t>(i));
    isPathTargets.erase(isPathTargets.begin() + static_cast<std::ptrdiff_t>(i));
    // Returning right after the erase means the shifted indices are never walked.
    return;
  }
}
