// Registers the restaurant's components and data assets.
#include "restaurant/RestaurantTypes.h"

#include "platform/Registry.h"
#include "restaurant/Customer.h"
#include "restaurant/FoodCounter.h"
#include "restaurant/FoodPickerSlot.h"
#include "restaurant/FoodPlateBank.h"
#include "catalog/FoodPlateData.h"
#include "restaurant/FoodPool.h"
#include "catalog/Plate.h"
#include "restaurant/RestaurantCompletion.h"
#include "restaurant/RestaurantSwitch.h"
#include "restaurant/RestaurantManager.h"
#include "restaurant/Table.h"
#include "restaurant/TableSlot.h"

// The strings are the names under which the registry knows the types, so they are kept apart from
// the C++ class names. FoodPlateData and FoodPlateBank go in as assets, the others as components.
// SetEnabled is inherited from eng::Component, so the cast gives it the manager's own member
// pointer type before it is bound as an operation.
void RegisterRestaurantTypes(eng::Registry& r) {
  r.Component<Plate>("Plate");
  r.Asset<FoodPlateData>("FoodPlateData");
  r.Asset<FoodPlateBank>("FoodPlateBank");
  r.Component<FoodPool>("FoodPool");
  r.Component<FoodCounter>("FoodCounter");
  r.Component<FoodPickerSlot>("FoodPickerSlot");
  r.Component<TableSlot>("TableSlot");
  r.Component<Customer>("Customer");
  r.Component<Table>("Table");
  // The game flow keeps the manager switched off until play begins (no arrivals behind the menu).
  r.Component<RestaurantManager>("RestaurantManager")
      .Op("SetEnabled", static_cast<void (RestaurantManager::*)(bool)>(&eng::Component::SetEnabled));
  r.Component<RestaurantCompletion>("RestaurantCompletion");
  r.Component<RestaurantSwitch>("RestaurantSwitch");
}
