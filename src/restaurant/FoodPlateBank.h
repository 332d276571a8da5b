// The dishes that tables can order.
#pragma once

#include <vector>

#include "platform/DataAsset.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "catalog/FoodPlateData.h"

class FoodPlateBank : public eng::DataAsset {
 public:
  static void Describe(eng::TypeBuilder<FoodPlateBank>& t);

  std::vector<eng::Ref<FoodPlateData>> foodPlateDatas;

  // One entry of foodPlateDatas, uniformly at random; null when the bank is empty.
  FoodPlateData* GetRandomFoodData() const;
};
