// The default restaurant in-process, with what a tester does in it: move the avatar, hand
// out money, fetch plates, serve, pick up bank notes, and read the authored rules back.
#pragma once

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "GameSession.h"
#include "economy/Area.h"
#include "economy/Billet.h"
#include "economy/BoomBillet.h"
#include "economy/MoneyManager.h"
#include "catalog/UpgradeData.h"
#include "economy/UpgradeManager.h"
#include "economy/UpgradeSlot.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "restaurant/FoodCounter.h"
#include "restaurant/FoodPickerSlot.h"
#include "catalog/FoodPlateData.h"
#include "restaurant/RestaurantManager.h"
#include "restaurant/Table.h"

class RestaurantSession : public GameSession {
 protected:
  Player& avatar() { return *Player::Instance(); }
  RestaurantManager& manager() { return *RestaurantManager::Instance(); }

  float Money() { return MoneyManager::Instance()->moneyData->Value(); }
  void AddMoney(float amount) { MoneyManager::Instance()->AddMoney(amount); }

  // Teleports the avatar to that floor point, at rest.
  void PlaceAvatar(const glm::vec3& p) {
    Player& a = avatar();
    const glm::vec3 to(p.x, a.transform().position().y, p.z);
    if (eng::Rigidbody* rb = a.rb.Get()) {
      rb->SetPosition(to);
      rb->SetVelocity(glm::vec3(0.f));
    } else {
      a.transform().SetPosition(to);
    }
  }
  float AvatarDistanceTo(const glm::vec3& p) {
    const glm::vec3 a = avatar().transform().position();
    return glm::length(glm::vec2(a.x - p.x, a.z - p.z));
  }

  // The table an area uses, as its table type selects it.
  // The screen point at the middle of a UI element, for a tap on it.
  static glm::vec2 ScreenCentre(eng::GameObject& object) {
    eng::RectTransform& rect = *object.GetComponent<eng::RectTransform>();
    rect.RefreshLayout();
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    return glm::vec2(0.5f * (corners[0].x + corners[2].x), 0.5f * (corners[0].y + corners[2].y));
  }

  static Table* TableOf(const Area& area) {
    return area.tableTypeC == Area::TableType::FOUR_SIMPLE ? area.fourSimpleTable.Get() : area.twoSimpleTable.Get();
  }
  static int Seats(const Table& table) { return static_cast<int>(table.mySlots.size()); }

  // A floor point strictly within serving distance of the table, clear of its chairs (in
  // front of it, towards the door).
  static glm::vec3 ServeSpot(const Table& table) { return table.transform().position() + glm::vec3(0.f, 0.f, -2.2f); }

  FoodPickerSlot* PadFor(const FoodPlateData* dish) {
    std::vector<FoodPickerSlot*> pads;
    scene().FindObjectsOfType<FoodPickerSlot>(pads);
    for (FoodPickerSlot* pad : pads)
      if (pad->myData.Get() == dish) return pad;
    return nullptr;
  }
  // Stands on the pickup pad of that dish until it hands out plates; false if it never does.
  bool FetchPlates(const FoodPlateData* dish) {
    FoodPickerSlot* pad = PadFor(dish);
    if (!pad) return false;
    PlaceAvatar(pad->transform().position());
    return StepUntil([pad] { return pad->hasGive; }, pad->playerTakeDelay + 1.f);
  }

  // The order board's count for that dish.
  static int Ordered(foodType kind) {
    const FoodCounter& board = *FoodCounter::Instance();
    switch (kind) {
      case foodType::BURGER:
        return board.burgerOrderCount;
      case foodType::BROCCOLI:
        return board.broccoliOrderCount;
      case foodType::PIZZA:
        return board.pizzaOrderCount;
      case foodType::FISH:
        return board.fishOrderCount;
    }
    return 0;
  }
  // Seats of the tables waiting to be served that dish (active or not).
  int SeatsWaitingFor(foodType kind) {
    std::vector<Table*> tables;
    scene().FindObjectsOfType<Table>(tables, true);
    int seats = 0;
    for (const Table* t : tables)
      if (t->waitingForServe && t->customerWantedFood && t->customerWantedFood->foodTypeData == kind) seats += Seats(*t);
    return seats;
  }

  // The armed notes of a burst.
  static std::vector<Billet*> ArmedNotes(const BoomBillet& burst) {
    std::vector<Billet*> notes;
    for (const eng::Ref<eng::GameObject>& n : burst.billetChild)
      if (n && n->activeInHierarchy())
        if (Billet* b = n->GetComponent<Billet>(); b && b->isKeepable) notes.push_back(b);
    return notes;
  }
  // Stands under every armed note of the burst until it is picked up, then waits for the
  // last shrink to pay. False if a note could not be picked up.
  bool CollectNotes(const BoomBillet& burst) {
    for (Billet* note : ArmedNotes(burst)) {
      PlaceAvatar(note->transform().position());
      if (!StepUntil([note] { return !note->isKeepable; }, 2.f)) return false;
    }
    Step(60);  // the last pickup's shrink ends and pays
    return true;
  }

  // The shop row selling that track.
  static UpgradeSlot* RowOf(const UpgradeData* track) {
    for (const eng::Ref<UpgradeSlot>& row : UpgradeManager::Instance()->myUpgradeSlots)
      if (row && row->myUpgradeData.Get() == track) return row.Get();
    return nullptr;
  }
  // The authored price curve of a track at a level: base + coefficient x level^2, whole,
  // rounded to the hundred (halves to even) from 1000 on.
  static float PriceAt(const UpgradeData& track, int level) {
    const double raw = std::trunc(track.basePrice + track.priceAddPerLevelExpo * double(level) * double(level));
    return static_cast<float>(raw >= 1000.0 ? std::nearbyint(raw / 100.0) * 100.0 : raw);
  }
  // The authored value curve of a track at a level.
  static float ValueAt(const UpgradeData& track, int level) {
    return track.baseUpgradeValue + track.upgradeValuePerLevelAdd * static_cast<float>(level);
  }
  // Buys the next level of the track at its row, with money handed out for exactly its price.
  void BuyLevel(UpgradeData& track) {
    AddMoney(PriceAt(track, track.currentLevel));
    RowOf(&track)->UpgradeByMoney();
  }
};
