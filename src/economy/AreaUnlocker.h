// A pay pad of a locked area: drains money into the area's price while the avatar stands on it.
#pragma once

#include <vector>

#include "core/DataBank.h"
#include "platform/AuthoredEvent.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/TextLabel.h"
#include "platform/animation/ParticleEmitter.h"
#include "platform/physics/Collider.h"

class Area;

// The trigger volume (playerDetector) must sit on the pad's own object so that its contacts
// reach this component. While a collider tagged "Player" stays on it and the area is locked,
// every physics step takes a growing amount (decrementValue, +step time x itself per step,
// from 0.7 at each entry) out of the money and pays it into the area. The amount is limited
// to the money held and to the price still to pay, so the step that completes the price
// takes exactly what remained. Once the area opens the pad switches to its unlocked look
// and its trigger volume is disabled. A lock visual pops in while the avatar is within
// detectionRadius, whatever the area's state.
class AreaUnlocker : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<AreaUnlocker>& t);

  // Amount a paying visit starts from.
  static constexpr float kStartDecrement = 0.7f;
  // Design event sent by each pad when its area opens live, followed by the area's ID.
  static constexpr const char* kUnlockEventPrefix = "Levels:Area:Unlock:Unlock_Area_";

  eng::Ref<MoneyData> moneyData;        // the balance, shared with the money store
  eng::Ref<eng::Collider> playerDetector;  // the pad's trigger volume, found on creation
  eng::Ref<eng::TextLabel> text;        // the remaining price
  std::vector<eng::Ref<eng::ParticleEmitter>> unlockFXs;  // played when the area opens live
  std::vector<eng::Ref<eng::GameObject>> unlockedGO;      // shown once unlocked
  std::vector<eng::Ref<eng::GameObject>> lockedGO;        // hidden once unlocked
  eng::Ref<eng::GameObject> visualLock;  // pops in while the avatar is near
  eng::Ref<Area> area;                   // set by Init
  float decrementValue = 1.f;            // the amount of the current paying step, before truncation
  eng::AuthoredEvent<> onPlayerFront;    // raised every physics step in which the avatar pays here
  float detectionRadius = 20.f;          // the lock visual shows within this distance
  bool hasOpenAnimed = false;            // the pop-in was started and not undone
  bool hasCloseAnimed = false;           // the pop-out was started; cleared when a pop-in completes

  // Binds the pad to its area; the label follows the area's remaining price from now on.
  void Init(Area* area);
  // The look of the stored state, silently: locked hides unlockedGO; unlocked disables the
  // trigger volume, shows unlockedGO and hides lockedGO.
  void SetLockState(bool isLock);
  // The switch to the unlocked look; unless discret, with the unlock effects and the design
  // event.
  void Acquired(bool discret);

  void OnCreate() override;
  void OnFrame() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

 private:
  static void SetAllActive(const std::vector<eng::Ref<eng::GameObject>>& objects, bool active);
  void SetDetectorEnabled(bool enabled);
  void PopIn(eng::GameObject& lock);
  void PopOut(eng::GameObject& lock);
  float sinceCashSound_ = 0.f;  // seconds since the paying sound last played
};
