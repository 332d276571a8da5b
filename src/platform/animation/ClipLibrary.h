// A data asset holding named clips that clip players and animator controllers share.
#pragma once

#include <string>
#include <vector>

#include "platform/DataAsset.h"
#include "platform/Registry.h"
#include "platform/animation/AnimationClip.h"

namespace eng {

// {"type": "ClipLibrary", "name": "UiClips", "clips": [{"name": "pop", "tracks": [...]}]}
class ClipLibrary : public DataAsset {
 public:
  std::vector<AnimationClip> clips;

  static void Describe(TypeBuilder<ClipLibrary>& t) { t.Field("clips", &ClipLibrary::clips); }

  void OnEnable() override {
    for (AnimationClip& c : clips) c.Prepare();
  }
  // The clip with that name, or null.
  const AnimationClip* Find(const std::string& name) const {
    for (const AnimationClip& c : clips)
      if (c.name == name) return &c;
    return nullptr;
  }
};

}  // namespace eng
