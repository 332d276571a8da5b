// The avatar: publishes itself, drives its walking animation and carries the plate stack.
#pragma once

#include <vector>

#include "core/SharedRefs.h"
#include "core/Singleton.h"
#include "catalog/UpgradeData.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"
#include "catalog/FoodPlateData.h"

namespace eng {
class Animator;
class Rigidbody;
class SecondaryMotion;
}  // namespace eng
class JoystickController;

// The plate stack is a chain: the bottom plate is a child of plateHandPoint, placed exactly
// at it; each further plate is a child of the plate below at local (0, plateOffset, 0), so the
// stack moves and tilts with the hand. All plates of the stack are of foodDataInHand's dish;
// foodDataInHand is empty exactly when the stack is.
class Player : public Singleton<Player> {
 public:
  static void Describe(eng::TypeBuilder<Player>& t);

  eng::Ref<PlayerRef> playerRef;                    // shared reference this avatar publishes itself in
  eng::Ref<UpgradeData> maxMealData;                // carrying capacity: its currentValue plates
  eng::Ref<JoystickController> joystickController;  // its `active` flag gates the walking animation
  eng::Ref<eng::Animator> animator;                 // float "Velocity"; layer 1 is the carrying pose
  eng::Ref<eng::Transform> plateHandPoint;          // where the bottom plate sits
  eng::Ref<eng::SecondaryMotion> wobbleSys;         // loose parts; switched off once plates are taken
  float animVelocityFactor = 3.f;                   // body speed is divided by this for the animation
  int currentFoodInHandCount = 0;                   // always the size of foodInHandList after an operation
  float targetAnimVelocityMagSmoothed = 0.f;
  eng::Ref<eng::Rigidbody> rb;                      // the avatar's own body, taken on creation
  float targetAnimVelocityMag = 0.f;
  eng::Ref<FoodPlateData> foodDataInHand;           // the dish carried; empty with empty hands
  bool hasFoodHanded = false;                       // set by the first pickup, never cleared
  std::vector<eng::Ref<eng::GameObject>> foodInHandList;  // the plate stack, bottom plate first

  // Takes plates of that dish up to capacity; a different dish first sends the carried plates
  // back to the pool. Null is ignored.
  void SetFood(FoodPlateData* data);
  FoodPlateData* GetFoodInHand() const { return foodDataInHand.Get(); }
  // At least `needed` plates are carried.
  bool isFoodIn(int needed) const { return currentFoodInHandCount >= needed; }
  // Removes the top plate from the stack and returns it (null with empty hands); the caller
  // re-parents it. Taking the last plate clears foodDataInHand and the carrying pose.
  eng::GameObject* GrabFood();

  void OnCreate() override;
  void OnFrame() override;
};
