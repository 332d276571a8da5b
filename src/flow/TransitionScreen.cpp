// Playing the covering and uncovering clips of a transition screen.
#include "flow/TransitionScreen.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"

// Plays the covering and uncovering clips and returns their length. Init must run first to find
// the player; it also deactivates the object, which neither start method activates again.
void TransitionScreen::Describe(eng::TypeBuilder<TransitionScreen>& t) {
  t.Field("inAnimClip", &TransitionScreen::inAnimClip).Field("outAnimClip", &TransitionScreen::outAnimClip);
}

void TransitionScreen::Init() {
  anim = gameObject().GetComponent<eng::ClipPlayer>();
  gameObject().SetActive(false);
}

float TransitionScreen::StartIn() { return PlayClip(inAnimClip); }

float TransitionScreen::StartOut() { return PlayClip(outAnimClip); }

float TransitionScreen::PlayClip(const std::string& clip) {
  eng::ClipPlayer* player = anim.Get();
  // Zero tells the caller that no clip was started.
  if (!player || clip.empty()) return 0.f;
  player->Play(clip);
  return player->GetClipLength(clip);
}
