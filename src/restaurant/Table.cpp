// A dining table: seats, order, serve test, serving, the meal and the payout.
#include "restaurant/Table.h"

#include <glm/geometric.hpp>

#include "economy/BoomBillet.h"
#include "guidance/OnboardManager.h"
#include "platform/Registry.h"
#include "platform/Tween.h"
#include "platform/audio/Audio.h"
#include "player/Player.h"
#include "restaurant/FoodCounter.h"
#include "restaurant/FoodPool.h"
#include "restaurant/RestaurantManager.h"
#include "restaurant/RestaurantStats.h"

void Table::Describe(eng::TypeBuilder<Table>& t) {
  t.Field("myBoomBillet", &Table::myBoomBillet)
      .Field("mySlots", &Table::mySlots)
      .Field("foodIconIMG", &Table::foodIconIMG)
      .Field("foodIconAnimation", &Table::foodIconAnimation)
      .Field("platePoints", &Table::platePoints)
      .Field("foodVisuals", &Table::foodVisuals)
      .Field("confetti", &Table::confetti)
      .Field("eatFX", &Table::eatFX)
      .Field("slotCount", &Table::slotCount)
      .Field("slotBusy", &Table::slotBusy)
      .Field("customersIn", &Table::customersIn)
      .Field("isNotReadyForEat", &Table::isNotReadyForEat)
      .Field("customerWantedFood", &Table::customerWantedFood)
      .Field("waitingForServe", &Table::waitingForServe)
      .Op("CustomerAreNowWaiting", &Table::CustomerAreNowWaiting)
      .Op("Serving", &Table::Serving)
      .Op("DisplayFood", &Table::DisplayFood)
      .Op("DeleteFood", &Table::DeleteFood);
}

// The seat list decides, and an authored slotCount is overwritten. Seating, the order, the serve
// test and the payout all use this number.
void Table::OnCreate() { slotCount = static_cast<int>(mySlots.size()); }

// True when the entire table is free, not just one seat. A table with no seats or with a missing
// seat reference is never available.
bool Table::IsSlotAvailable() const {
  if (mySlots.empty()) return false;
  for (const eng::Ref<TableSlot>& slot : mySlots)
    if (!slot || !slot->isFree) return false;
  return true;
}

TableSlot* Table::GetSlotAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(mySlots.size())) return nullptr;
  TableSlot* slot = mySlots[static_cast<size_t>(index)].Get();
  // Fetching a seat also takes it, so call this to assign a customer and not merely to look.
  if (slot) slot->isFree = false;
  return slot;
}

void Table::CustomerSit(Customer* cusSit) {
  customersIn.push_back(cusSit);
  ++slotBusy;
  RestaurantStats::CountCustomerSeated();
  // The order waits for the last guest: at a table for four, the first three are just counted and
  // the fourth places it. The flag then stays down until EatThenOutDelay raises it, so a party
  // orders once.
  if (isNotReadyForEat && slotBusy == slotCount) {
    isNotReadyForEat = false;
    CustomerAreNowWaiting();
  }
}

void Table::CustomerAreNowWaiting() {
  RestaurantManager* manager = RestaurantManager::Instance();
  customerWantedFood = manager->foodBank ? manager->foodBank->GetRandomFoodData() : nullptr;
  // An empty dish list leaves the party seated without an order.
  if (!customerWantedFood) return;
  if (foodIconIMG) foodIconIMG->SetSprite(customerWantedFood->foodIcon);
  if (foodIconAnimation) foodIconAnimation->Play("foodIconDisplay");
  // One plate per seat. Serving withdraws the same kind and number, so neither may change while
  // the order is open.
  FoodCounter::Instance()->GiveOrder(customerWantedFood->foodTypeData, slotCount);
  // Raised last, once there is a dish and an order; until then OnFrame does nothing for this
  // table.
  waitingForServe = true;
}

void Table::OnFrame() {
  if (!waitingForServe) return;
  Player* player = Player::Instance();
  // The limit itself is outside: a player exactly kServeDistance away does not serve.
  if (!(glm::distance(player->transform().position(), transform().position()) < kServeDistance)) return;
  if (player->foodDataInHand != customerWantedFood || !player->hasFoodHanded) return;
  if (player->isFoodIn(slotCount)) {
    // Lowered before Serving, so the next frame cannot serve the same party again.
    waitingForServe = false;
    Serving();
  }
}

void Table::Serving() {
  if (foodIconAnimation) foodIconAnimation->Play("foodIconHide");
  // The order is withdrawn but customerWantedFood is kept, since DeleteFood still needs its kind
  // after the meal.
  if (customerWantedFood) FoodCounter::Instance()->WithdrawOrder(customerWantedFood->foodTypeData, slotCount);
  for (const eng::Ref<Customer>& customer : customersIn)
    if (customer) customer->ServedByPlayer();
  for (const eng::Ref<eng::ParticleEmitter>& fx : eatFX)
    if (fx) fx->Play();
  eng::Audio::Play(eng::SoundId::Serve);
  RestaurantStats::CountMealsServed(slotCount);
  DisplayFood();
  StartRoutine(EatThenOutDelay());
}

void Table::DisplayFood() {
  Player* player = Player::Instance();
  for (const eng::Ref<eng::Transform>& pointRef : platePoints) {
    eng::Transform* point = pointRef.Get();
    if (!point) continue;
    // Each call takes one plate out of the player's hands. The loop ends when the hands are empty,
    // so plate points further down the list can stay bare.
    eng::GameObject* plate = player->GrabFood();
    if (!plate) break;
    plate->transform().SetParent(point, true);
    foodVisuals.push_back(plate);
    eng::Tweens::Move(plate->transform(), point->position(), 0.5f).SetEase(eng::Ease::OutQuint);
    plate->transform().SetRotation(point->rotation());
  }
}

eng::Routine Table::EatThenOutDelay() {
  // One time is drawn for the whole party, so everyone gets up together.
  co_await eng::WaitSeconds(RestaurantManager::Instance()->GetEatingTime());
  for (const eng::Ref<Customer>& customer : customersIn)
    if (customer) customer->GoOut();
  // Reset after the loop above, which still needs the list, and before the next party sits, whose
  // guests are counted from zero.
  slotBusy = 0;
  customersIn.clear();
  for (const eng::Ref<eng::ParticleEmitter>& fx : confetti)
    if (fx) fx->Play();
  // The fraction is dropped per customer, before the seats are multiplied in. A base of 50 with a
  // tips value of 5 gives 52.5, cut to 52, so a table for four pays 208 and not 210.
  const int revenue = static_cast<int>(RestaurantManager::Instance()->GetRevenuPerMeal());
  if (myBoomBillet) myBoomBillet->Toggle(static_cast<float>(slotCount * revenue));
  DeleteFood();
  // Lets the next full table order again; without it CustomerSit would go on counting guests but
  // never place an order.
  isNotReadyForEat = true;
  OnboardManager::Instance()->ToggleTuto2();
}

void Table::DeleteFood() {
  // The kind is read now: the plates go back to the pool of the dish that was served.
  const foodType kind = customerWantedFood ? customerWantedFood->foodTypeData : foodType::BROCCOLI;
  for (const eng::Ref<eng::GameObject>& plateRef : foodVisuals) {
    eng::GameObject* plate = plateRef.Get();
    if (!plate) continue;
    // The callback runs 0.25 s later, when foodVisuals is already empty and the plate may be gone.
    // It therefore keeps its own reference, tests it again, and holds the kind by value in case
    // the table has a new order by then.
    eng::Ref<eng::GameObject> held = plate;
    eng::Tweens::Scale(plate->transform(), 0.f, 0.25f).OnComplete([held, kind]() {
      if (eng::GameObject* p = held.Get()) FoodPool::Instance()->BackFoodInPool(p, kind);
    });
  }
  // Cleared at once, while the plates are still shrinking, so the next meal starts with an empty
  // list and no plate is sent back twice.
  foodVisuals.clear();
}
