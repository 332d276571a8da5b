// The plate pool: creation of every plate, lending by kind and return.
#include "restaurant/FoodPool.h"

#include "platform/Registry.h"
#include "platform/Templates.h"
#include "platform/Tween.h"

// Stocks plates up front and lends them out by dish. OnCreate fills an idle list per kind,
// GetFoodInPool takes from the front and BackFoodInPool adds at the back, with ListOf choosing the
// list for all three. A plate on loan is in no list, so it can be lent again only after the
// borrower returns it.
void FoodPool::Describe(eng::TypeBuilder<FoodPool>& t) {
  t.Field("poolcountPerFood", &FoodPool::poolcountPerFood)
      .Range(1, 2000)
      .Field("allFoodDatas", &FoodPool::allFoodDatas)
      .Field("inactive_Burger", &FoodPool::inactive_Burger)
      .Field("inactive_Broccoli", &FoodPool::inactive_Broccoli)
      .Field("inactive_Pizza", &FoodPool::inactive_Pizza)
      .Field("inactive_Fish", &FoodPool::inactive_Fish);
}

std::vector<eng::Ref<eng::GameObject>>* FoodPool::ListOf(foodType kind) {
  switch (kind) {
    case foodType::BURGER:
      return &inactive_Burger;
    case foodType::BROCCOLI:
      return &inactive_Broccoli;
    case foodType::PIZZA:
      return &inactive_Pizza;
    case foodType::FISH:
      return &inactive_Fish;
  }
  return nullptr;
}

void FoodPool::OnCreate() {
  eng::Transform& self = transform();
  for (const eng::Ref<FoodPlateData>& data : allFoodDatas) {
    if (!data || !data->platePrefab) continue;
    std::vector<eng::Ref<eng::GameObject>>* list = ListOf(data->foodTypeData);
    // Adds to the present size because two entries may share a kind. A negative count is taken as
    // 0, since cast to size_t it would become huge.
    if (list) list->reserve(list->size() + static_cast<size_t>(poolcountPerFood > 0 ? poolcountPerFood : 0));
    for (int i = 0; i < poolcountPerFood; ++i) {
      Plate* plate = eng::Instantiate(*data->platePrefab, self.position(), self.rotation(), &self);
      if (!plate) continue;
      eng::GameObject& o = plate->gameObject();
      o.SetActive(false);
      if (list) list->push_back(&o);
    }
  }
}

eng::GameObject* FoodPool::GetFoodInPool(foodType foodTypeWanted) {
  std::vector<eng::Ref<eng::GameObject>>* list = ListOf(foodTypeWanted);
  if (!list) return nullptr;
  while (!list->empty()) {
    eng::GameObject* plate = list->front().Get();
    // Removed before the null test, so a destroyed plate leaves the list and the loop moves on.
    list->erase(list->begin());
    if (!plate) continue;  // destroyed behind the pool's back
    // A scale tween left over from the plate's previous loan must not fight the next one.
    eng::Tweens::KillAll(plate->transform());
    // The last loan may have ended while the plate was still growing from scale 0.
    plate->transform().SetLocalScale(glm::vec3(1.f));
    plate->SetActive(true);
    return plate;
  }
  return nullptr;
}

void FoodPool::BackFoodInPool(eng::GameObject* theFood, foodType backfoodType) {
  if (!theFood) return;
  theFood->SetActive(false);
  theFood->transform().SetParent(&transform(), true);
  // The caller must name the plate's own kind and return it once per loan, because an entry listed
  // twice would be lent twice.
  if (std::vector<eng::Ref<eng::GameObject>>* list = ListOf(backfoodType)) list->push_back(theFood);
}
