// One dish: its kind, its icon, the template of one plate and the spacing of stacked plates.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/DataAsset.h"
#include "platform/EnumInfo.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "catalog/Plate.h"

// The dish kinds. The numeric values are part of the data (0 to 3). Pizza and fish are
// served from the second and the third restaurant on.
enum class foodType : int {
  BROCCOLI = 0,
  BURGER = 1,
  PIZZA = 2,
  FISH = 3,
};

// Data names "BROCCOLI", "BURGER", "PIZZA" and "FISH" (defined in FoodPlateData.cpp).
template <>
const std::vector<std::pair<std::string, foodType>>& eng::EnumInfo<foodType>::Values();

class FoodPlateData : public eng::DataAsset {
 public:
  static void Describe(eng::TypeBuilder<FoodPlateData>& t);

  foodType foodTypeData = foodType::BROCCOLI;
  std::string foodIcon;             // sprite name shown on order bubbles and pads
  eng::Ref<Plate> platePrefab;      // template of one plate ("@BurgerPlate")
  float plateOffset = 0.f;          // vertical distance between stacked plates, world units
};
