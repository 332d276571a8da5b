// The plate pool: every plate of every dish, made on creation and lent out by kind.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "catalog/FoodPlateData.h"

// Plates are created once, as inactive children of the pool's object, and never created or
// destroyed afterwards. Lending takes the oldest idle plate of a kind; returning appends.
class FoodPool : public Singleton<FoodPool> {
 public:
  static void Describe(eng::TypeBuilder<FoodPool>& t);

  int poolcountPerFood = 300;                      // plates created per dish
  std::vector<eng::Ref<FoodPlateData>> allFoodDatas;  // the dishes to pool
  std::vector<eng::Ref<eng::GameObject>> inactive_Burger;    // idle burger plates, oldest first
  std::vector<eng::Ref<eng::GameObject>> inactive_Broccoli;  // idle broccoli plates, oldest first
  std::vector<eng::Ref<eng::GameObject>> inactive_Pizza;     // idle pizza plates, oldest first
  std::vector<eng::Ref<eng::GameObject>> inactive_Fish;      // idle fish plates, oldest first

  // The oldest idle plate of that kind, at local scale one and active; the caller places
  // and re-parents it. Null when no plate of that kind is idle (the pool never grows).
  eng::GameObject* GetFoodInPool(foodType foodTypeWanted);
  // Deactivates the plate, re-parents it under the pool (keeping its world pose) and appends
  // it to the idle list of that kind; an unknown kind is only deactivated and re-parented.
  void BackFoodInPool(eng::GameObject* theFood, foodType backfoodType);

  void OnCreate() override;

 private:
  std::vector<eng::Ref<eng::GameObject>>* ListOf(foodType kind);
};
