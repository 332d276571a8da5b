// The upgrade shop: opens its panel when the avatar comes near, and shows when something is affordable.
#include "economy/UpgradeManager.h"

#include <glm/glm.hpp>

#include "economy/UpgradeSlot.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Registry.h"
#include "platform/Tween.h"
#include "player/JoystickController.h"
#include "player/Player.h"

namespace {

// Each frame the avatar's distance decides whether the shop panel opens, while money changes and
// purchases drive the indicator through ShouldDisplayBuyable. Both paths ask the rows, which hold
// the tracks and compare prices with the balance. Two flags turn these repeated checks into single
// events: isInside for the panel, isOpen for the indicator's pop-in.
constexpr float kIndicatorPopSeconds = 0.25f;

}  // namespace

void UpgradeManager::Describe(eng::TypeBuilder<UpgradeManager>& t) {
  t.Field("myUpgradeSlots", &UpgradeManager::myUpgradeSlots)
      .Field("canBuyGO", &UpgradeManager::canBuyGO)
      .Field("upgradeCanvas", &UpgradeManager::upgradeCanvas)
      .Field("playerController", &UpgradeManager::playerController)
      .Field("playerRadiusDetection", &UpgradeManager::playerRadiusDetection)
      .Op("UpdateAllVisuals", &UpgradeManager::UpdateAllVisuals)
      .Op("ShouldDisplayBuyable", &UpgradeManager::ShouldDisplayBuyable);
}

void UpgradeManager::OnCreate() {
  for (const eng::Ref<UpgradeSlot>& slot : myUpgradeSlots)
    if (UpgradeSlot* s = slot.Get()) s->InitByManager(this);
}

void UpgradeManager::OnFrame() {
  const float d = glm::distance(Player::Instance()->transform().position(), transform().position());
  if (d < playerRadiusDetection) {
    // Staying inside does nothing more, so a panel the player has closed is not reopened until the
    // avatar leaves and returns.
    if (isInside) return;
    // Money changes refresh only the indicator, so the rows are brought up to date before the
    // panel shows them.
    UpdateAllVisuals();
    isInside = true;
    if (UIBehaviourBase* panel = upgradeCanvas.Get()) panel->Open();
  } else {
    // With a radius of 5, a distance of exactly 5 already counts as outside and re-arms the
    // opening.
    isInside = false;
  }
}

void UpgradeManager::UpdateAllVisuals() {
  for (const eng::Ref<UpgradeSlot>& slot : myUpgradeSlots)
    if (UpgradeSlot* s = slot.Get()) s->UpdateVisual();
}

bool UpgradeManager::isPurchaseAvailable() {
  for (const eng::Ref<UpgradeSlot>& slot : myUpgradeSlots)
    if (UpgradeSlot* s = slot.Get(); s && s->isBuyable()) return true;
  return false;
}

void UpgradeManager::ShouldDisplayBuyable() {
  eng::GameObject* indicator = canBuyGO.Get();
  if (isPurchaseAvailable()) {
    // Without this return, each further gain of money would restart the pop-in from zero scale.
    if (isOpen) return;
    isOpen = true;
    if (!indicator) return;
    popOut_.Kill();
    indicator->SetActive(true);
    indicator->transform().SetLocalScale(glm::vec3(0.f));
    popIn_ = eng::Tweens::Scale(indicator->transform(), 1.f, kIndicatorPopSeconds).SetEase(eng::Ease::InBack);
    return;
  }
  // Cleared as the shrink begins, not when it ends, so money arriving within those 0.25 s can pop
  // the indicator in again.
  isOpen = false;
  if (!indicator) return;
  popIn_.Kill();
  if (popOut_.IsActive() || !indicator->activeSelf()) return;
  // The completion runs later, so it holds a Ref and checks that the indicator still exists.
  eng::Ref<eng::GameObject> target = indicator;
  popOut_ = eng::Tweens::Scale(indicator->transform(), 0.f, kIndicatorPopSeconds)
                .SetEase(eng::Ease::InBack)
                .OnComplete([target] {
                  if (eng::GameObject* go = target.Get()) go->SetActive(false);
                });
}
