// Shared set-up of the restaurant tests: registration once, a clean process per test, and
// small builders for dishes, the plate pool, the order board, the avatar and tables.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/DataProvider.h"
#include "core/EventProvider.h"
#include "core/SharedRefs.h"
#include "economy/BoomBillet.h"
#include "economy/EconomyTypes.h"
#include "catalog/UpgradeData.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProcessReset.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Templates.h"
#include "platform/TextLabel.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "player/Player.h"
#include "player/PlayerTypes.h"
#include "restaurant/FoodCounter.h"
#include "catalog/FoodPlateData.h"
#include "restaurant/FoodPlateBank.h"
#include "restaurant/FoodPool.h"
#include "restaurant/RestaurantManager.h"
#include "restaurant/RestaurantTypes.h"
#include "restaurant/Table.h"
#include "restaurant/TableSlot.h"

// Registers the engine and game types once per process and gives the restaurant tests a scene, two
// dishes and builders for the objects around a table. SetUp resets the process, loads the plate
// templates and the body animator and creates the dishes; the builders then assemble objects in
// the scene, setting fields before FinishBuild so that components start with them. A usual test
// makes pool, board and manager first, then a table, then SeatParty, then an avatar, and moves
// time on with Step. Scene objects live until the scene is cleared, while dishes and other assets
// belong to the asset library and outlast that.
inline void RegisterRestaurantTestTypes() {
  // A function-local static is initialised on the first call only, so the fixtures can call this
  // before each test without registering a type twice.
  static const bool registered = [] {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    eng::RegisterAnimationTypes(r);
    eng::RegisterNavigationTypes(r);
    eng::RegisterPhysicsTypes(r);
    RegisterCoreTypes(r);
    RegisterEconomyTypes(r);
    RegisterRestaurantTypes(r);
    RegisterPlayerTypes(r);
    return true;
  }();
  (void)registered;
}

// The fixture owns the scene and merely points at the rest. burgerLabel, broccoliLabel and
// capacityTrack are null until MakeCounter or MakePlayer runs, and then refer to the most recent
// one made.
class RestaurantTest : public ::testing::Test {
 protected:
  // The order matters: types are registered before the texts that name them, the reset comes
  // before the loads so it cannot wipe them, and the plate templates exist before MakeDish looks
  // them up.
  void SetUp() override {
    RegisterRestaurantTestTypes();
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
    eng::Templates::LoadText(R"([{"name": "BurgerPlate", "components": [{"type": "Plate"}]},
                                 {"name": "BroccoliPlate", "components": [{"type": "Plate"}]}])",
                             "plates.json");
    // AddBodyAnimator finds this controller by its name "Body". The Carry layer is layer 1 and
    // starts at weight 0.
    eng::AssetLibrary::LoadText(R"({"assets": [{"type": "AnimatorController", "name": "Body",
        "parameters": [{"name": "Velocity"}, {"name": "sit", "kind": "Trigger"}, {"name": "eat", "kind": "Trigger"},
                       {"name": "up", "kind": "Trigger"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}]},
                   {"name": "Carry", "defaultWeight": 0, "states": [{"name": "Hold"}]}]}]})",
                                "body.json");
    burger = MakeDish("Burger", foodType::BURGER, "BurgerPlate", 0.2f);
    broccoli = MakeDish("Broccoli", foodType::BROCCOLI, "BroccoliPlate", 0.1f);
  }
  void TearDown() override {
    // The scene objects go first, while the process state they may still use is in place.
    scene.Clear();
    eng::ProcessReset::Run();
  }

  // Simulated time is frames x dt, with no wall clock involved: Step(18, 0.05f) is 0.9 s and a
  // plain Step() is one frame of 1/60 s.
  void Step(int frames = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene, dt, false);
  }

  // The plate must name a loaded template with a Plate component, since the lookup is dereferenced
  // at once. The icon is "burger" for the name "Burger" and "broccoli" for any other name.
  static FoodPlateData* MakeDish(const std::string& name, foodType kind, const std::string& plate, float offset) {
    auto* d = eng::AssetLibrary::Create<FoodPlateData>(name);
    d->foodTypeData = kind;
    d->foodIcon = name == "Burger" ? "burger" : "broccoli";
    d->platePrefab = eng::Templates::Find(plate)->GetComponent<Plate>();
    d->plateOffset = offset;
    return d;
  }

  // The plate pool with `perDish` plates of each dish.
  FoodPool* MakePool(int perDish = 10) {
    eng::GameObject* o = scene.CreateObjectForBuild("FoodPool", nullptr);
    auto* pool = o->AddComponent<FoodPool>();
    pool->poolcountPerFood = perDish;
    // Both dishes are pooled whatever the manager offers, so a test can carry a dish that nobody
    // ordered.
    pool->allFoodDatas = {burger, broccoli};
    scene.FinishBuild(*o);
    return pool;
  }

  // The order board with its two labels.
  FoodCounter* MakeCounter() {
    eng::GameObject* o = scene.CreateObjectForBuild("FoodCounter", nullptr);
    // The labels are kept in the fixture for the tests to read; a second board replaces them.
    burgerLabel = scene.CreateObjectForBuild("Burgers", &o->transform())->AddComponent<eng::TextLabel>();
    broccoliLabel = scene.CreateObjectForBuild("Broccoli", &o->transform())->AddComponent<eng::TextLabel>();
    auto* counter = o->AddComponent<FoodCounter>();
    counter->burgerOrderCountText = burgerLabel;
    counter->broccoliOrderCountText = broccoliLabel;
    scene.FinishBuild(*o);
    return counter;
  }

  // The avatar with a hand point 1 above its origin and a carrying capacity.
  Player* MakePlayer(float capacity, const glm::vec3& position = glm::vec3(0.f)) {
    capacityTrack = eng::AssetLibrary::Create<UpgradeData>("maxMeal");
    // The capacity is the track's current value, and SetFood fills the hands up to it, so this
    // number decides how many plates the avatar carries.
    capacityTrack->currentValue = capacity;
    eng::GameObject* o = scene.CreateObjectForBuild("Player", nullptr);
    o->transform().SetPosition(position);
    eng::GameObject* hand = scene.CreateObjectForBuild("Hand", &o->transform());
    hand->transform().SetLocalPosition(glm::vec3(0.f, 1.f, 0.5f));
    auto* p = o->AddComponent<Player>();
    p->maxMealData = capacityTrack;
    p->plateHandPoint = &hand->transform();
    scene.FinishBuild(*o);
    return p;
  }

  // An animator with the float "Velocity", the triggers "sit", "eat", "up" and a carrying layer 1.
  static eng::Animator* AddBodyAnimator(eng::GameObject& o) {
    auto* a = o.AddComponent<eng::Animator>();
    a->controller = eng::AssetLibrary::Find<eng::AnimatorController>("Body");
    return a;
  }

  // The restaurant manager with a dish list and no customers of its own; arrival checks find
  // no area unless the test adds some.
  RestaurantManager* MakeManager(std::vector<FoodPlateData*> dishes, glm::vec2 eating = {1.f, 1.f}) {
    auto* bank = eng::AssetLibrary::Create<FoodPlateBank>("Dishes");
    // With a single dish in the list the order of a party is certain, which lets tests expect
    // burgers.
    for (FoodPlateData* d : dishes) bank->foodPlateDatas.push_back(d);
    eng::GameObject* o = scene.CreateObjectForBuild("Manager", nullptr);
    auto* m = o->AddComponent<RestaurantManager>();
    m->foodBank = bank;
    // Equal ends, as in the default {1, 1}, turn the range into a fixed meal of 1 s that tests can
    // step through exactly.
    m->eatingTimeRange = eating;
    m->customersPoolCount = 0;
    m->updateNavMesh = false;
    scene.FinishBuild(*o);
    return m;
  }

  // One customer per seat of the table, assigned and seated (as after walking in).
  std::vector<Customer*> SeatParty(Table* table) {
    std::vector<Customer*> party;
    // slotCount is filled in by the table itself when it starts, so the table must come from a
    // finished build.
    for (int i = 0; i < table->slotCount; ++i) {
      eng::GameObject* o = scene.CreateObject("Guest" + std::to_string(i));
      auto* c = o->AddComponent<Customer>();
      c->animator = AddBodyAnimator(*o);
      c->myTable = table;
      c->SetOrigin(&table->transform());
      c->SetChairTransform(&table->GetSlotAtIndex(i)->transform());
      party.push_back(c);
    }
    // A second loop, so that the whole party is assigned before anyone sits; the last Sit()
    // completes the party and places the order.
    for (Customer* c : party) c->Sit();
    return party;
  }

  // A bank-note burst with `notes` plain notes under parent; what it pays is
  // Paid(burst) = valuePerUnit x notes.
  BoomBillet* MakeBurst(eng::Transform* parent, int notes = 4) {
    eng::GameObject* o = scene.CreateObjectForBuild("Notes", parent);
    // The notes are created before the burst component, so it finds its children when the build is
    // finished.
    for (int i = 0; i < notes; ++i) scene.CreateObjectForBuild("Note", &o->transform());
    auto* b = o->AddComponent<BoomBillet>();
    scene.FinishBuild(*o);
    return b;
  }
  // Four notes worth 25 each make 100.
  static float Paid(const BoomBillet* b) { return b->valuePerUnit * static_cast<float>(b->billetChild.size()); }

  // A table with `seats` seats and plate points around it.
  Table* MakeTable(int seats, const glm::vec3& position = glm::vec3(0.f)) {
    eng::GameObject* o = scene.CreateObjectForBuild("Table", nullptr);
    o->transform().SetPosition(position);
    auto* table = o->AddComponent<Table>();
    for (int i = 0; i < seats; ++i) {
      // Even seats go to the +x side and odd ones to -x, and the integer division i / 2 gives the
      // row: seats 0 and 1 sit at z 0, seats 2 and 3 at z 0.8.
      const float side = i % 2 == 0 ? 1.f : -1.f;
      eng::GameObject* seat = scene.CreateObjectForBuild("Seat" + std::to_string(i), &o->transform());
      seat->transform().SetLocalPosition(glm::vec3(side * 1.2f, 0.f, 0.8f * static_cast<float>(i / 2)));
      table->mySlots.push_back(seat->AddComponent<TableSlot>());
      eng::GameObject* point = scene.CreateObjectForBuild("Plate" + std::to_string(i), &o->transform());
      // Same side and row as seat i but nearer the middle and 0.8 up, so index i means the same
      // place in mySlots and platePoints.
      point->transform().SetLocalPosition(glm::vec3(side * 0.5f, 0.8f, 0.8f * static_cast<float>(i / 2)));
      table->platePoints.push_back(&point->transform());
    }
    scene.FinishBuild(*o);
    return table;
  }

  // GoogleTest builds a new fixture for each test, so each gets its own scene; SetUp makes it the
  // active one.
  eng::Scene scene;
  FoodPlateData* burger = nullptr;
  FoodPlateData* broccoli = nullptr;
  UpgradeData* capacityTrack = nullptr;
  eng::TextLabel* burgerLabel = nullptr;
  eng::TextLabel* broccoliLabel = nullptr;
};
