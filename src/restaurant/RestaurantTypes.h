// Registration of the restaurant's components and data assets with the data registry.
#pragma once

#include "platform/RegistryFwd.h"

// Registers FoodPlateData, FoodPlateBank, Plate, FoodPool, FoodCounter, FoodPickerSlot,
// TableSlot, Table, Customer and RestaurantManager. Calling it again does nothing.
void RegisterRestaurantTypes(eng::Registry& registry);
