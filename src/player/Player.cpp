// The avatar: walking animation from its body's speed, and the plate stack.
#include "player/Player.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SecondaryMotion.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Rigidbody.h"
#include "player/JoystickController.h"
#include "restaurant/FoodPool.h"

// Turns the body's speed into the animator's walking value once a frame, and manages the plates
// carried between pickup and handover. SetFood borrows plates from FoodPool and chains them from
// the hand upward; GrabFood gives them out again from the top. Both set currentFoodInHandCount
// from the size of foodInHandList, so the list is what counts. Plates go back to the pool from
// here only when the dish changes.
void Player::Describe(eng::TypeBuilder<Player>& t) {
  t.Field("playerRef", &Player::playerRef)
      .Field("maxMealData", &Player::maxMealData)
      .Field("joystickController", &Player::joystickController)
      .Field("animator", &Player::animator)
      .Field("plateHandPoint", &Player::plateHandPoint)
      .Field("wobbleSys", &Player::wobbleSys)
      .Field("animVelocityFactor", &Player::animVelocityFactor)
      .Field("currentFoodInHandCount", &Player::currentFoodInHandCount)
      .Field("targetAnimVelocityMagSmoothed", &Player::targetAnimVelocityMagSmoothed)
      .Field("rb", &Player::rb)
      .Field("targetAnimVelocityMag", &Player::targetAnimVelocityMag)
      .Field("foodDataInHand", &Player::foodDataInHand)
      .Field("hasFoodHanded", &Player::hasFoodHanded)
      .Field("foodInHandList", &Player::foodInHandList)
      .Op("SetFood", &Player::SetFood)
      .Op("GrabFood", &Player::GrabFood);
}

void Player::OnCreate() {
  rb = gameObject().GetComponent<eng::Rigidbody>();
  if (playerRef) playerRef->player = this;
}

void Player::OnFrame() {
  float m = 0.f;
  // While the joystick is not active m stays 0, so the walk eases out even if the body still has
  // speed. With the default factor of 3, a speed of 6 gives 2.
  if (joystickController && joystickController->active && rb)
    m = glm::length(rb->velocity()) / animVelocityFactor;
  targetAnimVelocityMag = m;
  // Closes a share of the gap each frame: at 0.02 s the share is 0.2, so from 0 towards 1 the
  // value goes to 0.2, then 0.36. The cap of 1 keeps a frame longer than 0.1 s from overshooting.
  const float factor = std::min(eng::Time::deltaTime() * 10.f, 1.f);
  targetAnimVelocityMagSmoothed += (m - targetAnimVelocityMagSmoothed) * factor;
  static const int kVelocity = eng::Animator::StringToHash("Velocity");
  if (animator) animator->SetFloat(kVelocity, targetAnimVelocityMagSmoothed);
}

void Player::SetFood(FoodPlateData* data) {
  if (!data) return;
  if (wobbleSys) wobbleSys->SetEnabled(false);
  FoodPool* pool = FoodPool::Instance();
  if (foodDataInHand != data) {
    // Changing dish drops the old plates at once.
    const foodType oldKind = foodDataInHand ? foodDataInHand->foodTypeData : data->foodTypeData;
    // The old kind has to be passed, because the pool files a plate under the kind it is told.
    for (const eng::Ref<eng::GameObject>& plate : foodInHandList)
      if (plate) pool->BackFoodInPool(plate.Get(), oldKind);
    foodInHandList.clear();
    currentFoodInHandCount = 0;
  }
  foodDataInHand = data;
  const int start = currentFoodInHandCount;
  const float capacity = maxMealData ? maxMealData->currentValue : 0.f;
  // Fills only the room left: with capacity 5 and 2 plates in hand, up to three rounds run. start
  // is a copy, since the count itself grows inside the loop and would shrink the limit.
  for (int i = 0; static_cast<float>(i) < capacity - static_cast<float>(start); ++i) {
    eng::GameObject* plate = pool->GetFoodInPool(data->foodTypeData);
    if (!plate) break;  // the pool is out of plates of this dish: carry what there is
    eng::Transform& t = plate->transform();
    // Local pose first: the plate below may still be at scale zero.
    if (!foodInHandList.empty()) {
      t.SetParent(&foodInHandList.back()->transform(), false);
      t.SetLocalPosition(glm::vec3(0.f, data->plateOffset, 0.f));
    } else {
      t.SetParent(plateHandPoint.Get(), false);
      if (plateHandPoint)
        t.SetLocalPosition(glm::vec3(0.f));
      else
        t.SetPosition(transform().position());
    }
    t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    t.SetLocalScale(glm::vec3(0.f));
    eng::Tweens::Scale(t, 1.f, 0.25f);
    foodInHandList.push_back(plate);
    currentFoodInHandCount = static_cast<int>(foodInHandList.size());
  }
  // Silent when no plate was added, as with full hands or an empty pool.
  if (currentFoodInHandCount > start) eng::Audio::Play(eng::SoundId::PlateStack);
  currentFoodInHandCount = static_cast<int>(foodInHandList.size());
  if (animator) animator->SetLayerWeight(1, 1.f);
  hasFoodHanded = true;
}

eng::GameObject* Player::GrabFood() {
  if (foodInHandList.empty()) return nullptr;
  // The top plate has no other plate parented to it, so taking it leaves the rest of the chain on
  // the hand.
  eng::GameObject* plate = foodInHandList.back().Get();
  foodInHandList.pop_back();
  currentFoodInHandCount = static_cast<int>(foodInHandList.size());
  if (foodInHandList.empty()) {
    if (animator) animator->SetLayerWeight(1, 0.f);
    foodDataInHand.Reset();
  }
  return plate;
}
