// A clip with its tracks resolved against one object tree, ready to be written.
#pragma once

#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipTarget.h"

namespace eng {

class GameObject;

struct BoundClip {
  const AnimationClip* clip = nullptr;
  std::vector<ClipTarget> targets;  // one per track of clip

  // Resolves every track of `source` under `root`; a track with nothing to animate logs a
  // warning and is skipped from then on.
  void Bind(const AnimationClip& source, GameObject& root);
  // Writes the tracks' values at `seconds`, moved toward from the current values by weight
  // (1 = exactly the clip).
  void Apply(float seconds, float weight = 1.f) const;
  // Local time of the clip for `seconds` since its start: wrapped when looping, else held.
  float LocalTime(float seconds, bool loop) const;
};

// Finds the bound entry of `clip` in `list`, binding it under `root` the first time.
// Entries are only ever appended, so indices stay valid.
size_t FindOrBindClip(std::vector<BoundClip>& list, const AnimationClip& clip, GameObject& root);

}  // namespace eng
