// Plays named keyframed clips on its object and the object's children (the legacy clip player).
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/animation/BoundClip.h"

namespace eng {

// One clip plays at a time. Clips are looked up by name in `clips`, then in `library`.
// A clip's tracks are resolved against the object tree the first time it plays. Time
// advances in OnFrame, on scaled time unless useUnscaledTime is set; a clip that does not
// loop holds its last frame and stops playing at its end.
class ClipPlayer : public Component {
 public:
  std::vector<AnimationClip> clips;  // read-only once the first clip has played
  Ref<ClipLibrary> library;
  std::string defaultClip;
  bool playAutomatically = true;  // play the default clip whenever the component is enabled
  bool useUnscaledTime = false;

  static void Describe(TypeBuilder<ClipPlayer>& t);

  // Plays the default clip from its start.
  void Play();
  // Plays the named clip from its start (restarting it when it is already playing) and
  // writes its first frame at once. Returns false, with a warning, when no clip has that name.
  bool Play(const std::string& clipName);
  // Stops; the animated properties keep their current values.
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(const std::string& clipName) const;
  // Seconds (the time of the clip's last key); 0 with a warning for an unknown name.
  float GetClipLength(const std::string& clipName) const;
  bool HasClip(const std::string& clipName) const { return Find(clipName) != nullptr; }
  // Writes the named clip's values at `seconds` without playing it.
  void Sample(const std::string& clipName, float seconds);

  // The clip that plays or played last ("" before the first Play), and its time in seconds.
  const std::string& CurrentClip() const;
  float CurrentTime() const { return time_; }

  void OnEnable() override;
  void OnFrame() override;

 private:
  const AnimationClip* Find(const std::string& clipName) const;
  void PrepareInline();

  std::vector<BoundClip> bound_;
  int current_ = -1;  // index into bound_
  float time_ = 0.f;
  bool playing_ = false;
  bool prepared_ = false;
};

}  // namespace eng
