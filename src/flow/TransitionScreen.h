// The covering screen of a transition: plays its in and out clips and reports their lengths.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/animation/ClipPlayer.h"

// The clip lengths set the transition's timing. An empty clip name plays nothing and
// lasts 0 s; a name the clip player does not know logs its warning and lasts 0 s too.
class TransitionScreen : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<TransitionScreen>& t);

  std::string inAnimClip;         // the covering clip
  std::string outAnimClip;        // the uncovering clip
  eng::Ref<eng::ClipPlayer> anim;  // the clip player on this object, found by Init

  // Finds the clip player and deactivates this screen's object.
  void Init();
  // Plays the covering clip; its length in seconds.
  float StartIn();
  // Plays the uncovering clip; its length in seconds.
  float StartOut();

 private:
  float PlayClip(const std::string& clip);
};
