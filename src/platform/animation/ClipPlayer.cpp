// The clip player: playing, sampling and stopping named clips.
#include "platform/animation/ClipPlayer.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace eng {

// Plays one clip at a time by name. Play prepares the inline clips, finds the clip, gets its
// binding from bound_ and writes the first frame; OnFrame then moves time_ on, applies the binding
// and fires the events it passed. current_ outlives playback, so the last clip's name can still be
// read after it stops, while playing_ alone decides whether time runs.
void ClipPlayer::Describe(TypeBuilder<ClipPlayer>& t) {
  t.Field("clips", &ClipPlayer::clips)
      .Field("library", &ClipPlayer::library)
      .Field("defaultClip", &ClipPlayer::defaultClip)
      .Field("playAutomatically", &ClipPlayer::playAutomatically)
      .Field("useUnscaledTime", &ClipPlayer::useUnscaledTime)
      .Op("Play", static_cast<bool (ClipPlayer::*)(const std::string&)>(&ClipPlayer::Play))
      .Op("PlayDefault", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Play))
      .Op("Stop", &ClipPlayer::Stop);
}

// Runs once, before the first Play or Sample binds anything. Library clips are not touched here
// because ClipLibrary prepares its own in OnEnable.
void ClipPlayer::PrepareInline() {
  if (prepared_) return;
  prepared_ = true;
  for (AnimationClip& c : clips) c.Prepare();
}

// An inline clip hides a library clip of the same name, and among inline duplicates the first one
// wins.
const AnimationClip* ClipPlayer::Find(const std::string& clipName) const {
  for (const AnimationClip& c : clips)
    if (c.name == clipName) return &c;
  if (const ClipLibrary* lib = library.Get()) return lib->Find(clipName);
  return nullptr;
}

void ClipPlayer::Play() {
  if (defaultClip.empty()) {
    Log::Warning("ClipPlayer on '" + gameObject().GetName() + "' has no default clip");
    return;
  }
  Play(defaultClip);
}

bool ClipPlayer::Play(const std::string& clipName) {
  PrepareInline();
  const AnimationClip* clip = Find(clipName);
  if (!clip) {
    Log::Warning("ClipPlayer on '" + gameObject().GetName() + "' has no clip \"" + clipName + "\"");
    return false;
  }
  // An index is kept rather than a pointer, so it stays usable when bound_ grows and moves its
  // elements.
  current_ = static_cast<int>(FindOrBindClip(bound_, *clip, gameObject()));
  time_ = 0.f;
  playing_ = true;
  bound_[static_cast<size_t>(current_)].Apply(0.f);
  // Events come after all the state is set, because a handler may call Play or Stop and its change
  // must stand. The range starts below zero so that events at time 0 count too.
  clip->FireEvents(-1.f, 0.f, gameObject());
  return true;
}

void ClipPlayer::Stop() { playing_ = false; }

bool ClipPlayer::IsPlaying(const std::string& clipName) const {
  return playing_ && current_ >= 0 && bound_[static_cast<size_t>(current_)].clip->name == clipName;
}

float ClipPlayer::GetClipLength(const std::string& clipName) const {
  const AnimationClip* clip = Find(clipName);
  if (!clip) {
    Log::Warning("ClipPlayer on '" + gameObject().GetName() + "' has no clip \"" + clipName + "\"");
    return 0.f;
  }
  return clip->Length();
}

// Leaves current_, time_ and playing_ alone, so a running clip carries on. An unknown name is
// ignored without a warning.
void ClipPlayer::Sample(const std::string& clipName, float seconds) {
  PrepareInline();
  if (const AnimationClip* clip = Find(clipName)) bound_[FindOrBindClip(bound_, *clip, gameObject())].Apply(seconds);
}

const std::string& ClipPlayer::CurrentClip() const {
  // The function returns a reference, so the empty name needs storage that outlives the call.
  static const std::string none;
  return current_ >= 0 ? bound_[static_cast<size_t>(current_)].clip->name : none;
}

void ClipPlayer::OnEnable() {
  if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void ClipPlayer::OnFrame() {
  if (!playing_ || current_ < 0) return;
  // Copied because an event handler may change current_ before this function ends.
  const size_t index = static_cast<size_t>(current_);
  const AnimationClip& clip = *bound_[index].clip;
  const float length = clip.Length();
  const float before = time_;
  float now = before + (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  bool wrapped = false;
  if (now >= length) {
    // The length test keeps fmod from dividing by zero; a looping clip of length 0 ends like one
    // that does not loop.
    if (clip.loop && length > 0.f) {
      now = std::fmod(now, length);
      wrapped = true;
    } else {
      now = length;
      // Cleared before the events run, so a handler at the clip's end sees it as stopped and can
      // start the next one.
      playing_ = false;
    }
  }
  time_ = now;
  bound_[index].Apply(now);
  // Events run last: they may play another clip.
  if (wrapped) {
    // A wrapped frame fires in two parts. With length 2, before 1.9 and a step of 0.3, now is 0.2:
    // first 1.9 to 2, then the start up to 0.2. The second part is dropped if a handler switched
    // to another clip.
    clip.FireEvents(before, length, gameObject());
    if (current_ == static_cast<int>(index)) clip.FireEvents(-1.f, now, gameObject());
  } else {
    clip.FireEvents(before, now, gameObject());
  }
}

}  // namespace eng
