// The order board: per dish, the plates ordered by waiting tables and not yet served.
#pragma once

#include "core/Singleton.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/TextLabel.h"
#include "catalog/FoodPlateData.h"

// Each count equals the plates of that dish that waiting tables still need: a table adds its
// seat count when it orders and withdraws the same amount when it is served. A restaurant
// shows the counts of the dishes it serves: a dish without a label is counted unseen.
class FoodCounter : public Singleton<FoodCounter> {
 public:
  static void Describe(eng::TypeBuilder<FoodCounter>& t);

  eng::Ref<eng::TextLabel> burgerOrderCountText;    // shows burgerOrderCount
  int burgerOrderCount = 0;
  eng::Ref<eng::TextLabel> broccoliOrderCountText;  // shows broccoliOrderCount
  int broccoliOrderCount = 0;
  eng::Ref<eng::TextLabel> pizzaOrderCountText;     // shows pizzaOrderCount
  int pizzaOrderCount = 0;
  eng::Ref<eng::TextLabel> fishOrderCountText;      // shows fishOrderCount
  int fishOrderCount = 0;

  // Adds amount to that kind's count and shows it in decimal; other kinds are ignored.
  void GiveOrder(foodType foodOrderType, int amount);
  // Subtracts amount from that kind's count and shows it in decimal; other kinds are ignored.
  void WithdrawOrder(foodType foodOrderType, int amount);

  void OnCreate() override;

 private:
  void Show(eng::TextLabel* label, int count);
  // The count and label of a kind; null for a kind the board does not know.
  int* CountOf(foodType kind, eng::TextLabel** label);
};
