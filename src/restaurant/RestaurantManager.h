// Brings customers in: the customer pool, the arrival countdown and the meal tuning tables read.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/Singleton.h"
#include "catalog/UpgradeData.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"
#include "restaurant/Customer.h"
#include "restaurant/FoodPlateBank.h"

namespace eng {
class NavMeshSurface;
}  // namespace eng
class Area;

// The pool holds exactly customersPoolCount customers for the manager's life; an inactive one
// is free. Every `cooldown` seconds the manager seats one party at the first unlocked,
// non-decoration area whose table is completely free, all from the spawn point nearest that
// table. A party is seated only when the pool has a free customer for every seat.
// The pool is made on creation; the first arrival check runs before the manager's first
// frame, unless the onboarding blocks arrivals then (a new player's first texts): the
// countdown's 0.15 s re-arm then seats the first party right after the texts end.
class RestaurantManager : public Singleton<RestaurantManager> {
 public:
  static void Describe(eng::TypeBuilder<RestaurantManager>& t);

  eng::Ref<Area> nextArea;                          // area chosen by the last successful check
  eng::Ref<FoodPlateBank> foodBank;                 // the dishes tables order from
  std::vector<eng::Ref<eng::GameObject>> spawnLists;  // where customers appear and return to
  std::vector<eng::Ref<Area>> areas;                // in the order of the arrival check
  eng::Ref<Customer> customerPrefab;                // customer template ("@Customer")
  eng::Ref<eng::NavMeshSurface> navMesh;            // rebuilt when areas open
  eng::Ref<UpgradeData> eatSpeedData;               // eating-speed track
  eng::Ref<UpgradeData> tipsData;                   // tips track
  float startTimer = 1.f;                           // seconds before the first countdown check
  float cooldown = 4.f;                             // seconds after each check
  float timer = 2.f;                                // running countdown; startTimer on creation
  int customersPoolCount = 30;                      // customers created for the pool
  bool updateNavMesh = true;                        // whether RegenerateNavMesh rebuilds navMesh
  glm::vec2 eatingTimeRange{6.f, 10.f};             // base eating time, x shortest, y longest
  std::vector<eng::Ref<Customer>> customersPrefabsList;  // the pool, in creation order
  int currentCustomerIndex = 0;                     // where the search for a free customer starts
  int revenuPerMeal = 50;                           // base money per seated customer

  // One arrival check: seats a party at the first qualifying area, if any.
  void CheckTable();
  // Fills every seat of nextArea's table with pooled customers.
  void SpawnCustomersAtArea();
  // The spawn point nearest to origin (ties to the earlier one); null without spawn points.
  eng::Transform* GetClosestSpawn(const glm::vec3& origin) const;
  // Rebuilds navMesh when updateNavMesh is set.
  void RegenerateNavMesh();
  // Uniform in eatingTimeRange, divided by (eat-speed value / 100 + 1).
  float GetEatingTime() const;
  // (tips value / 100 + 1) * revenuPerMeal.
  float GetRevenuPerMeal() const;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  int FreeCustomerCount() const;
  Customer* TakeNextFreeCustomer();
  bool poolShortLogged_ = false;  // the shortage is logged once until a party is seated again
};
