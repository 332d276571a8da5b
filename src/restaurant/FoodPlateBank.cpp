// The dishes that tables can order, and the random draw of an order.
#include "restaurant/FoodPlateBank.h"

#include "platform/Random.h"
#include "platform/Registry.h"

void FoodPlateBank::Describe(eng::TypeBuilder<FoodPlateBank>& t) {
  t.Field("foodPlateDatas", &FoodPlateBank::foodPlateDatas);
}

FoodPlateData* FoodPlateBank::GetRandomFoodData() const {
  if (foodPlateDatas.empty()) return nullptr;
  const int index = eng::Random::Range(0, static_cast<int>(foodPlateDatas.size()));
  return foodPlateDatas[static_cast<size_t>(index)].Get();
}
