// The order board: counts per dish and their labels.
#include "restaurant/FoodCounter.h"

#include <string>

#include "platform/Registry.h"

// Keeps a running number of ordered plates for each of four dishes and writes it to the dish's
// label after a change. GiveOrder and WithdrawOrder both let CountOf pick the count and label,
// then pass the new number to Show.
void FoodCounter::Describe(eng::TypeBuilder<FoodCounter>& t) {
  t.Field("burgerOrderCountText", &FoodCounter::burgerOrderCountText)
      .Field("burgerOrderCount", &FoodCounter::burgerOrderCount)
      .Field("broccoliOrderCountText", &FoodCounter::broccoliOrderCountText)
      .Field("broccoliOrderCount", &FoodCounter::broccoliOrderCount)
      .Field("pizzaOrderCountText", &FoodCounter::pizzaOrderCountText)
      .Field("pizzaOrderCount", &FoodCounter::pizzaOrderCount)
      .Field("fishOrderCountText", &FoodCounter::fishOrderCountText)
      .Field("fishOrderCount", &FoodCounter::fishOrderCount);
}

void FoodCounter::OnCreate() {
  Show(burgerOrderCountText.Get(), 0);
  Show(broccoliOrderCountText.Get(), 0);
  Show(pizzaOrderCountText.Get(), 0);
  Show(fishOrderCountText.Get(), 0);
}

void FoodCounter::Show(eng::TextLabel* label, int count) {
  if (label) label->SetText(std::to_string(count));
}

// Returns a pointer to the member itself, so callers change the board's own count; the label comes
// back through the second argument. A new dish needs a case here, or its orders are ignored.
int* FoodCounter::CountOf(foodType kind, eng::TextLabel** label) {
  switch (kind) {
    case foodType::BURGER:
      *label = burgerOrderCountText.Get();
      return &burgerOrderCount;
    case foodType::BROCCOLI:
      *label = broccoliOrderCountText.Get();
      return &broccoliOrderCount;
    case foodType::PIZZA:
      *label = pizzaOrderCountText.Get();
      return &pizzaOrderCount;
    case foodType::FISH:
      *label = fishOrderCountText.Get();
      return &fishOrderCount;
  }
  *label = nullptr;
  return nullptr;
}

void FoodCounter::GiveOrder(foodType foodOrderType, int amount) {
  eng::TextLabel* label = nullptr;
  if (int* count = CountOf(foodOrderType, &label)) {
    *count += amount;
    Show(label, *count);
  }
}

// No lower limit is applied, so callers must withdraw just what they gave: 7 less 4 shows 3, while
// 3 less 4 would show -1.
void FoodCounter::WithdrawOrder(foodType foodOrderType, int amount) {
  eng::TextLabel* label = nullptr;
  if (int* count = CountOf(foodOrderType, &label)) {
    *count -= amount;
    Show(label, *count);
  }
}
