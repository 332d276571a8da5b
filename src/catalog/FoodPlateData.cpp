// One dish: registration of its fields and the data names of the dish kinds.
#include "catalog/FoodPlateData.h"

#include "platform/Registry.h"

// Connects dishes to their authored data: the table pairs each foodType with its data name, and
// Describe registers the fields that make up one dish. A new dish kind needs an entry in the table
// as well as in the enum.
template <>
const std::vector<std::pair<std::string, foodType>>& eng::EnumInfo<foodType>::Values() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::pair<std::string, foodType>> v{{"BROCCOLI", foodType::BROCCOLI},
                                                               {"BURGER", foodType::BURGER},
                                                               {"PIZZA", foodType::PIZZA},
                                                               {"FISH", foodType::FISH}};
  return v;
}

void FoodPlateData::Describe(eng::TypeBuilder<FoodPlateData>& t) {
  t.Field("foodTypeData", &FoodPlateData::foodTypeData)
      .Field("foodIcon", &FoodPlateData::foodIcon)
      .Field("platePrefab", &FoodPlateData::platePrefab)
      .Field("plateOffset", &FoodPlateData::plateOffset);
}
