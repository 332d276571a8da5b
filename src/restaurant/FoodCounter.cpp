// The order board: counts per dish and their labels.
#include "restaurant/FoodCounter.h"

#include <string>

void FoodCounter::Describe(eng::TypeBuilder<FoodCounter>& t) {
  t.Field("burgerOrderCountText", &FoodCounter::burgerOrderCountText)
      .Field("burgerOrderCount", &FoodCounter::burgerOrderCount)
      .Field("broccoliOrderCountText", &FoodCounter::broccoliOrderCountText)
      .Field("broccoliOrderCount", &FoodCounter::broccoliOrderCount);
}

void FoodCounter::OnCreate() {
  Show(burgerOrderCountText.Get(), 0);
  Show(broccoliOrderCountText.Get(), 0);
}

void FoodCounter::Show(eng::TextLabel* label, int count) {
  if (label) label->SetText(std::to_string(count));
}

void FoodCounter::GiveOrder(foodType foodOrderType, int amount) {
  switch (foodOrderType) {
    case foodType::BURGER:
      burgerOrderCount += amount;
      Show(burgerOrderCountText.Get(), burgerOrderCount);
      break;
    case foodType::BROCCOLI:
      broccoliOrderCount += amount;
      Show(broccoliOrderCountText.Get(), broccoliOrderCount);
      break;
  }
}

void FoodCounter::WithdrawOrder(foodType foodOrderType, int amount) {
  switch (foodOrderType) {
    case foodType::BURGER:
      burgerOrderCount -= amount;
      Show(burgerOrderCountText.Get(), burgerOrderCount);
      break;
    case foodType::BROCCOLI:
      broccoliOrderCount -= amount;
      Show(broccoliOrderCountText.Get(), broccoliOrderCount);
      break;
  }
}
