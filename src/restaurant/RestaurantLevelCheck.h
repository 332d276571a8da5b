// The load-time check of the restaurants that levels copy.
#pragma once

// Every level template (the levelPrefab of a loaded LevelData) that holds a part of a
// restaurant (a RestaurantManager, FoodCounter, FoodPool or RestaurantCompletion anywhere in
// its tree) must hold exactly one of each, since the level brings its managers with it and
// nothing else provides them once the previous restaurant is gone. A level without any of
// them (street decoration, say) is left alone. Throws eng::DataError naming the template's
// file and the JSON path of the root (a missing manager) or of the second copy (two).
void CheckRestaurantLevels();
