// The upgrade shop: opens its panel when the avatar comes near, and shows when something is affordable.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Tween.h"

class JoystickController;
class UIBehaviourBase;
class UpgradeSlot;

// The panel opens once per entry of the avatar into playerRadiusDetection (it closes through
// its own controls). The indicator canBuyGO follows every change of the money: it pops in
// when at least one row is buyable and pops out when none is.
class UpgradeManager : public Singleton<UpgradeManager> {
 public:
  static void Describe(eng::TypeBuilder<UpgradeManager>& t);

  std::vector<eng::Ref<UpgradeSlot>> myUpgradeSlots;  // the shop rows
  eng::Ref<eng::GameObject> canBuyGO;                 // the "something can be bought" indicator
  eng::Ref<UIBehaviourBase> upgradeCanvas;            // the shop panel
  eng::Ref<JoystickController> playerController;      // not used by the shop
  float playerRadiusDetection = 5.f;                  // the panel opens within this distance
  bool isOpen = false;                                // the indicator is shown or popping in
  bool isInside = false;                              // the avatar was within the radius last frame

  // Refreshes every row (prices and colours).
  void UpdateAllVisuals();
  // True as soon as one row, in slot order, is buyable.
  bool isPurchaseAvailable();
  // Pops the indicator in or out to match what the money can buy. A pop-in ends a pop-out
  // still running (whose completion would hide the indicator again), and a pop-out ends a
  // running pop-in; a pop-out already on its way is left to finish.
  void ShouldDisplayBuyable();

  void OnCreate() override;
  void OnFrame() override;

 private:
  eng::Tween popIn_;
  eng::Tween popOut_;
};
