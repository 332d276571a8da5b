// A pickup pad at the counter: standing on it fills a ring, then the avatar receives plates.
#pragma once

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/animation/ClipPlayer.h"
#include "catalog/FoodPlateData.h"

// Idle (icon shown) -> Filling (the avatar within detectionRadius; the ring grows over
// playerTakeDelay seconds) -> Delivered (plates given once; nothing more until the avatar
// steps off) -> Idle. Stepping off while filling resets the progress.
class FoodPickerSlot : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<FoodPickerSlot>& t);

  eng::Ref<eng::Image> fullIMG;            // the ring, filled 0..1
  eng::Ref<eng::ClipPlayer> anim;          // "pickerDisplay", "pickerOut"
  eng::Ref<eng::ClipPlayer> animFoodIcon;  // "foodIconDisplay", "foodIconHide"
  eng::Ref<eng::Image> foodIcon;           // shows myData's icon
  eng::Ref<FoodPlateData> myData;          // the dish this pad gives
  float playerTakeDelay = 2.f;             // seconds of standing needed
  float detectionRadius = 2.5f;            // the avatar is on the pad while strictly closer
  float currentTime = 0.f;                 // seconds stood so far in this visit
  bool hasGive = false;                    // plates were given during this visit
  bool loadTrigger = false;                // the pad is in its filling look

  void OnCreate() override;
  void OnFrame() override;

 private:
  void ShowIdleLook();
};
