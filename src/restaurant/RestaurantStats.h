// The restaurant's keys in the run statistics (`--stats`), and the counts they need.
#pragma once

// Adds a statistics contributor that writes, when the active scene holds a restaurant
// (a RestaurantManager): money, meals_served, customers_seated, areas_unlocked,
// areas_total, upgrade_levels {track asset name: level} and tutorial_done [first, second];
// with a level loader also level (the raw level counter), levels_completed (restaurants
// won: the counter, 0 below zero) and restaurant (the live level's name, empty before one
// is loaded).
// Call it once at start-up.
void AddRestaurantStats();

// Counts kept for the statistics since the restaurant was last opened. A meal is one
// customer served (a table of four served is four meals).
class RestaurantStats {
 public:
  static void CountMealsServed(int meals);
  static void CountCustomerSeated();
  // A restaurant opens (its manager is created): the counts start again from zero.
  static void ResetCounts();

  static int mealsServed();
  static int customersSeated();
};
