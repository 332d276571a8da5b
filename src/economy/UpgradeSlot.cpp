// One row of the upgrade shop: a track's icon, title, level, description, price and buy button.
#include "economy/UpgradeSlot.h"

#include <string>

#include "economy/MoneyManager.h"
#include "economy/UpgradeManager.h"
#include "platform/Registry.h"
#include "platform/audio/Audio.h"

namespace {

// The price as the row writes it: "1.1k" from 1000 on, plain decimal below.
std::string PriceText(int price) {
  // 1400 reads "1.4k" and 900 reads "900"; the track has already rounded prices from 1000 up to
  // hundreds, which keeps the short form to one decimal.
  return price >= 1000 ? MoneyManager::ConvertToStringK(static_cast<float>(price)) : std::to_string(price);
}

// A row may leave a label unset; that text is then skipped and the others are still written.
void SetLabel(const eng::Ref<eng::TextLabel>& label, const std::string& text) {
  if (eng::TextLabel* l = label.Get()) l->SetText(text);
}

}  // namespace

void UpgradeSlot::Describe(eng::TypeBuilder<UpgradeSlot>& t) {
  t.Field("myUpgradeData", &UpgradeSlot::myUpgradeData)
      .Field("iconIMG", &UpgradeSlot::iconIMG)
      .Field("currentLevelText", &UpgradeSlot::currentLevelText)
      .Field("slotTitle", &UpgradeSlot::slotTitle)
      .Field("slotDescription", &UpgradeSlot::slotDescription)
      .Field("currentSlotPrice", &UpgradeSlot::currentSlotPrice)
      .Field("buyButton", &UpgradeSlot::buyButton)
      .Field("notEnoughColor", &UpgradeSlot::notEnoughColor)
      .Field("enoughColor", &UpgradeSlot::enoughColor)
      .Field("maxColor", &UpgradeSlot::maxColor)
      .Field("confetti", &UpgradeSlot::confetti)
      .Op("UpdateVisual", &UpgradeSlot::UpdateVisual)
      .Op("UpgradeByMoney", &UpgradeSlot::UpgradeByMoney);
}

void UpgradeSlot::InitByManager(UpgradeManager* man) {
  myManager = man;
  // The stored level must be loaded before the first UpdateVisual, which would otherwise draw the
  // row from whatever level the track held.
  if (UpgradeData* track = myUpgradeData.Get()) track->Init();
  UpdateVisual();
}

void UpgradeSlot::UpdateVisual() {
  UpgradeData* track = myUpgradeData.Get();
  if (!track) return;
  // Levels count from 0 in the track but from 1 on screen, so a stored level of 4 reads "Level 5".
  const std::string level = "Level " + std::to_string(track->currentLevel + 1);
  glm::vec4 color;
  // A finished track has no next price, so this branch neither calculates one nor asks for the
  // balance.
  if (track->isMaxLevel()) {
    SetLabel(currentSlotPrice, "Max");
    SetLabel(slotTitle, track->upgrade_title);
    SetLabel(slotDescription, "Max Level Reached  Congrats !");
    SetLabel(currentLevelText, level);
    color = maxColor;
  } else {
    // Calculated afresh from the level, since a purchase raises the level without updating the
    // track's stored price.
    const int price = track->GetCurrentPrice();
    SetLabel(currentSlotPrice, PriceText(price));
    SetLabel(slotTitle, track->upgrade_title);
    SetLabel(slotDescription, track->GetDescription());
    SetLabel(currentLevelText, level);
    color = MoneyManager::Instance()->HasMoney(static_cast<float>(price)) ? enoughColor : notEnoughColor;
  }
  if (eng::Image* icon = iconIMG.Get()) icon->SetSprite(track->upgrade_icon);
  if (eng::Image* button = buyButton.Get()) button->SetColor(color);
}

bool UpgradeSlot::isBuyable() {
  UpgradeData* track = myUpgradeData.Get();
  // A finished track never counts as buyable, however large the balance, so it cannot keep the
  // shop's indicator up.
  if (!track || track->isMaxLevel()) return false;
  return MoneyManager::Instance()->HasMoney(static_cast<float>(track->GetCurrentPrice()));
}

void UpgradeSlot::UpgradeByMoney() {
  UpgradeData* track = myUpgradeData.Get();
  // A refused purchase sounds only the buy button's own tap.
  if (!track || track->isMaxLevel()) return;
  // Taken before Upgrade raises the level, so the player pays the price of the current level and
  // not of the next one.
  const int price = track->GetCurrentPrice();
  // The test and the spend are one call; on refusal the balance is unchanged and the level,
  // confetti and sound are left alone.
  if (!MoneyManager::Instance()->HasMoneyThenSpend(static_cast<float>(price))) return;
  track->Upgrade();
  if (eng::ParticleEmitter* fx = confetti.Get()) fx->Play();
  eng::Audio::Play(eng::SoundId::Purchase);
  if (UpgradeManager* manager = myManager.Get()) {
    // The spend affects the other rows too: paying 1400 out of 2000 leaves 600, so a row priced at
    // 900 must change to its notEnoughColor.
    manager->UpdateAllVisuals();
    // The spend refreshed the indicator with this track's old price; refresh it with the new one.
    manager->ShouldDisplayBuyable();
  }
}
