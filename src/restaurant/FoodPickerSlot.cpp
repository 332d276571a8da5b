// A pickup pad: the fill while the avatar stands on it and the one delivery per visit.
#include "restaurant/FoodPickerSlot.h"

#include <glm/geometric.hpp>

#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "player/Player.h"

// Measures each frame how far the avatar is from the pad, times its stay and calls Player::SetFood
// once the delay has passed. loadTrigger records that the filling look is on, and hasGive that
// this visit has been served. Leaving the radius resets both along with currentTime.
void FoodPickerSlot::Describe(eng::TypeBuilder<FoodPickerSlot>& t) {
  t.Field("fullIMG", &FoodPickerSlot::fullIMG)
      .Field("anim", &FoodPickerSlot::anim)
      .Field("animFoodIcon", &FoodPickerSlot::animFoodIcon)
      .Field("foodIcon", &FoodPickerSlot::foodIcon)
      .Field("myData", &FoodPickerSlot::myData)
      .Field("playerTakeDelay", &FoodPickerSlot::playerTakeDelay)
      .Field("detectionRadius", &FoodPickerSlot::detectionRadius)
      .Field("currentTime", &FoodPickerSlot::currentTime)
      .Field("hasGive", &FoodPickerSlot::hasGive)
      .Field("loadTrigger", &FoodPickerSlot::loadTrigger);
}

void FoodPickerSlot::OnCreate() {
  if (foodIcon && myData) foodIcon->SetSprite(myData->foodIcon);
}

void FoodPickerSlot::ShowIdleLook() {
  if (anim) anim->Play("pickerOut");
  if (animFoodIcon) animFoodIcon->Play("foodIconDisplay");
  loadTrigger = false;
}

void FoodPickerSlot::OnFrame() {
  Player* player = Player::Instance();
  const float distance = glm::distance(player->transform().position(), transform().position());
  if (!(distance < detectionRadius)) {
    // True only when a fill was broken off; without this test the idle clips would be started
    // again on each frame the avatar is away.
    if (loadTrigger) ShowIdleLook();
    hasGive = false;
    currentTime = 0.f;
    return;
  }
  if (hasGive) return;
  if (!loadTrigger) {
    if (fullIMG) fullIMG->SetFillAmount(0.f);
    loadTrigger = true;
    if (anim) anim->Play("pickerDisplay");
    if (animFoodIcon) animFoodIcon->Play("foodIconHide");
  }
  currentTime += eng::Time::deltaTime();
  // Half a second into a delay of 2 gives a fill of 0.25.
  if (fullIMG) fullIMG->SetFillAmount(currentTime / playerTakeDelay);
  if (currentTime > playerTakeDelay) {
    hasGive = true;
    eng::Audio::Play(eng::SoundId::PlatePickup);
    player->SetFood(myData.Get());
    // Clears loadTrigger, so stepping off later does not play the idle clips again, while hasGive
    // keeps the next frame from starting a new fill.
    ShowIdleLook();
  }
}
