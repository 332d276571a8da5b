// Floating cash popups with a coin burst, from a small pool made on creation.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/Routine.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/animation/ParticleEmitter.h"

// The popups are copies of cashGain, made once as inactive children of this object and used
// in turn (0, 1, ..., poolCount - 1, 0, ...). With worldSpace a shown popup is released into
// the world at this object's position and hidden 1 s later; otherwise it stays where its
// animation leaves it until it is used again.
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

  // Shows the next popup with the amount as a cash text without dollar sign ("1.5K"), and
  // bursts the coins.
  void ShowFeedback(float cash);
  // Hides released popup number index after `delay`, and the coin effect once it is spent.
  eng::Routine ResetParent(int index);

  void OnCreate() override;
};
