// Floating cash popups with a coin burst, from a small pool made on creation.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/animation/ParticleEmitter.h"

// The popups are copies of cashGain, made once as inactive children of this object and used
// in turn (0, 1, ..., poolCount - 1, 0, ...). With worldSpace a shown popup is released into
// the world at this object's position and hidden 1 s later; otherwise it stays where its
// animation leaves it until it is used again. Amounts read as the HUD's money counter reads
// (whole units, truncated toward zero), so a popup never shows a half the counter hides.
//
// An amount that keeps growing (the notes of one burst coming in one after another) stays
// on one popup: GrowFeedback writes the new total into the popup shown last and holds it
// up, instead of stacking a new popup on the same spot.
class MoneyFeedBack : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<MoneyFeedBack>& t);

  eng::Ref<eng::GameObject> cashGain;    // popup template: a clip player and a text label
  eng::Ref<eng::ParticleEmitter> coinFX;  // the coin burst played with every popup
  int poolCount = 1;                      // popups made on creation
  bool worldSpace = false;                // popups are released into the world; coins simulate in world space
  std::vector<eng::Ref<eng::GameObject>> cashGainGOs;        // the popups, in creation order
  std::vector<eng::Ref<eng::ClipPlayer>> cashGainAnimators;  // each popup's animation
  std::vector<eng::Ref<eng::Transform>> cashGainTransforms;  // each popup's transform
  std::vector<eng::Ref<eng::TextLabel>> cashGainTexts;       // each popup's text label
  int cashGainsIndex = 0;                 // the popup the next ShowFeedback uses
  double delay = 1.0;                     // seconds a released popup stays before ResetParent hides it
  eng::Ref<eng::ParticleEmitter> coinFX_main;  // the coin effect whose simulation space is chosen on creation

  // Seconds of a popup's animation after which a growing amount replays it (with a new coin
  // burst); earlier growth only changes its text, so quick growth does not stutter the pop.
  static constexpr float kGrowReplaySeconds = 0.25f;

  // Shows the next popup with the amount in the money counter's text ("87" for 87.5), and
  // bursts the coins.
  void ShowFeedback(float cash);
  // The amount on the popup shown last has grown to `cash` (its new total): while that popup
  // is up it shows the total, replays its animation at this object's position once it is
  // past kGrowReplaySeconds, and (with worldSpace) stays up `delay` seconds from now. With no
  // popup up, it shows the next one, as ShowFeedback does.
  void GrowFeedback(float cash);
  // Hides released popup number index after `delay` (unless it was launched or held again in
  // the meantime), and the coin effect once it is spent.
  eng::Routine ResetParent(int index);

  void OnCreate() override;

 private:
  // Places (with worldSpace, releasing it into the world) and plays popup number index, with
  // a coin burst; with worldSpace its hide is due `delay` from now.
  void Launch(int index);

  int shownLast_ = -1;                // the popup ShowFeedback used last; -1 before the first
  std::vector<unsigned> launches_;    // per popup: launches so far, so only the newest hide runs
};
