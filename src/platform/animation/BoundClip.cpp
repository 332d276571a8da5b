// Binding a clip's tracks to an object tree and writing its values.
#include "platform/animation/BoundClip.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace eng {

// Ties a clip to one object tree and writes its sampled values there. Bind keeps a target for
// every track, unresolved ones included, because Apply pairs targets and tracks by index. The clip
// is held by pointer, so it must outlive the entry and keep its address, by which FindOrBindClip
// recognises it.
void BoundClip::Bind(const AnimationClip& source, GameObject& root) {
  clip = &source;
  targets.clear();
  targets.reserve(source.tracks.size());
  for (const ClipTrack& track : source.tracks) {
    targets.push_back(ClipTarget::Resolve(root, track));
    if (!targets.back().IsValid())
      Log::Warning("clip \"" + source.name + "\" on '" + root.GetName() + "': nothing to animate at \"" + track.path +
                   "\"");
  }
}

void BoundClip::Apply(float seconds, float weight) const {
  if (!clip || weight <= 0.f) return;
  for (size_t i = 0; i < targets.size(); ++i) targets[i].Blend(clip->tracks[i].Sample(seconds), weight);
}

float BoundClip::LocalTime(float seconds, bool loop) const {
  const float length = clip ? clip->Length() : 0.f;
  // Also keeps a zero length out of fmod, which would give NaN.
  if (length <= 0.f) return 0.f;
  if (!loop) return seconds < length ? seconds : length;
  const float t = std::fmod(seconds, length);
  // fmod keeps the sign of seconds: with length 2, -0.5 stays -0.5 and becomes 1.5 here.
  return t < 0.f ? t + length : t;
}

size_t FindOrBindClip(std::vector<BoundClip>& list, const AnimationClip& clip, GameObject& root) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].clip == &clip) return i;
  list.emplace_back();
  list.back().Bind(clip, root);
  return list.size() - 1;
}

}  // namespace eng
