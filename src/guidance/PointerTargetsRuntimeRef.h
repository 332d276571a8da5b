// The shared set of guidance targets: the scene objects the guide arrow may point at.
#pragma once

#include <vector>

#include "platform/DataAsset.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

// Entry i of currentTargets belongs to entry i of isPathTargets; both lists always have the
// same length. An object may stand in the set more than once. Being a data asset, the set
// outlives scene changes; the task tracker empties it when it is created.
class PointerTargetsRuntimeRef : public eng::DataAsset {
 public:
  static void Describe(eng::TypeBuilder<PointerTargetsRuntimeRef>& t);

  std::vector<eng::Ref<eng::GameObject>> currentTargets;  // in registration order
  std::vector<bool> isPathTargets;                        // whether a guide path leads to each

  // Empties both lists.
  void Init();
  // Appends the object with its needs-path flag; duplicates are kept.
  void AddPointerTarget(eng::GameObject* newIndicator, bool needPath);
  // Removes the first entry of the object, if any; later duplicates stay.
  void RemovePointerTarget(eng::GameObject* newIndicator);
  // How many entries the set holds (live or not).
  size_t Count() const { return currentTargets.size(); }
};
