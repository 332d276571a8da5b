// Brings customers in: pool creation, the arrival countdown and checks, seating, meal tuning.
#include "restaurant/RestaurantManager.h"

#include <glm/geometric.hpp>

#include "economy/Area.h"
#include "guidance/OnboardManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/navigation/NavMeshSurface.h"
#include "restaurant/RestaurantStats.h"
#include "restaurant/Table.h"

void RestaurantManager::Describe(eng::TypeBuilder<RestaurantManager>& t) {
  t.Field("nextArea", &RestaurantManager::nextArea)
      .Field("foodBank", &RestaurantManager::foodBank)
      .Field("spawnLists", &RestaurantManager::spawnLists)
      .Field("areas", &RestaurantManager::areas)
      .Field("customerPrefab", &RestaurantManager::customerPrefab)
      .Field("navMesh", &RestaurantManager::navMesh)
      .Field("eatSpeedData", &RestaurantManager::eatSpeedData)
      .Field("tipsData", &RestaurantManager::tipsData)
      .Field("startTimer", &RestaurantManager::startTimer)
      .Field("cooldown", &RestaurantManager::cooldown)
      .Range(0.0, 3600.0)
      .Field("timer", &RestaurantManager::timer)
      .Field("customersPoolCount", &RestaurantManager::customersPoolCount)
      .Count(1000)
      .Field("updateNavMesh", &RestaurantManager::updateNavMesh)
      .Field("eatingTimeRange", &RestaurantManager::eatingTimeRange)
      .Field("customersPrefabsList", &RestaurantManager::customersPrefabsList)
      .Field("currentCustomerIndex", &RestaurantManager::currentCustomerIndex)
      .Field("revenuPerMeal", &RestaurantManager::revenuPerMeal)
      .Op("CheckTable", &RestaurantManager::CheckTable)
      .Op("SpawnCustomersAtArea", &RestaurantManager::SpawnCustomersAtArea)
      .Op("RegenerateNavMesh", &RestaurantManager::RegenerateNavMesh)
      .Validate([](const RestaurantManager& m, const eng::DataCheck& check) {
        // These rules are on the authored data; GetEatingTime relies on the ordered range and
        // OnCreate copies startTimer into the countdown.
        if (m.startTimer < 0.f) check.Fail("startTimer", "expected a time of 0 or more");
        if (m.eatingTimeRange.x < 0.f || m.eatingTimeRange.x > m.eatingTimeRange.y)
          check.Fail("eatingTimeRange", "expected [shortest, longest] with 0 <= shortest <= longest");
        if (m.spawnLists.empty()) check.Fail("spawnLists", "expected at least one place where customers appear");
        // Areas keep their progress under their ID: two with one ID would share it.
        for (size_t i = 0; i < m.areas.size(); ++i)
          for (size_t k = 0; k < i; ++k) {
            // Each pair is compared once and reported at its later entry: if areas 0 and 2 clash,
            // the error names "areas/2". Equal IDs are accepted when the prefixes differ, and
            // empty references are passed over.
            const Area* a = m.areas[i].Get();
            const Area* b = m.areas[k].Get();
            if (a && b && a->pref_id_prefix == b->pref_id_prefix && a->ID == b->ID)
              check.Fail("areas/" + std::to_string(i), "area ID " + std::to_string(a->ID) + " is used twice");
          }
      });
}

void RestaurantManager::OnCreate() {
  RestaurantStats::ResetCounts();
  // Replaces whatever the data gave for timer, so startTimer alone sets the first countdown.
  timer = startTimer;
  eng::Transform& self = transform();
  if (customerPrefab) {
    // A negative count is taken as 0, because casting it straight to size_t would ask for an
    // enormous reserve.
    customersPrefabsList.reserve(static_cast<size_t>(customersPoolCount > 0 ? customersPoolCount : 0));
    for (int i = 0; i < customersPoolCount; ++i) {
      // Under the manager, so a restaurant takes its customers with it when it goes.
      Customer* customer = eng::Instantiate(*customerPrefab, self.position(), self.rotation(), &self);
      if (!customer) continue;
      // Inactive is what marks a customer as free, for both FreeCustomerCount and
      // TakeNextFreeCustomer.
      customer->gameObject().SetActive(false);
      customersPrefabsList.push_back(customer);
    }
  }
  currentCustomerIndex = 0;
}

void RestaurantManager::OnStart() {
  // This check leaves the timer alone, so the next one comes after startTimer and not after
  // cooldown. With the defaults the second check is about 1 s later, and the following ones are
  // about 4 s apart.
  if (!OnboardManager::Instance()->blockCustomersArrives) CheckTable();
}

void RestaurantManager::OnFrame() {
  // The frame that brings the timer to zero or below still returns, and the check runs on the next
  // one. A timer of 0.01 and a frame of 0.016 s leave -0.006, which lets the next frame through.
  if (timer > 0.f) {
    timer -= eng::Time::deltaTime();
    return;
  }
  if (OnboardManager::Instance()->blockCustomersArrives) {
    // A short wait instead of the full cooldown, so arrivals resume soon after the block is
    // lifted.
    timer = 0.15f;
    return;
  }
  CheckTable();
  // The cooldown restarts whether or not a party was seated, so a full restaurant or a short pool
  // also waits the whole time before it is looked at again.
  timer = cooldown;
}

void RestaurantManager::CheckTable() {
  for (const eng::Ref<Area>& areaRef : areas) {
    Area* area = areaRef.Get();
    if (!area) continue;
    // The order of `areas` is the priority: a free table early in the list is filled before any
    // later one.
    if (area->IsTableAvailable() && area->unlocked && !area->isDecors) {
      nextArea = area;
      SpawnCustomersAtArea();
      // One check handles one area. It ends here even if the pool was too small for that table,
      // and later areas are not tried until the next check.
      return;
    }
  }
}

int RestaurantManager::FreeCustomerCount() const {
  int free = 0;
  for (const eng::Ref<Customer>& c : customersPrefabsList)
    if (c && !c->gameObject().activeSelf()) ++free;
  return free;
}

Customer* RestaurantManager::TakeNextFreeCustomer() {
  const int count = static_cast<int>(customersPrefabsList.size());
  if (count == 0) return nullptr;
  // The index is a public, authored field, so it is brought back into range before it is used on
  // the pool.
  if (currentCustomerIndex < 0 || currentCustomerIndex >= count) currentCustomerIndex = 0;
  // The search resumes behind the customer taken last, so the pool is used in turn: in a pool of
  // 30, taking entry 29 makes the next search start at (29 + 1) % 30 = 0. It makes at most one
  // full round, which ends it when nobody is free.
  for (int step = 0; step < count; ++step) {
    Customer* c = customersPrefabsList[static_cast<size_t>(currentCustomerIndex)].Get();
    if (c && !c->gameObject().activeSelf()) {
      currentCustomerIndex = (currentCustomerIndex + 1) % count;
      return c;
    }
    currentCustomerIndex = (currentCustomerIndex + 1) % count;
  }
  return nullptr;
}

void RestaurantManager::SpawnCustomersAtArea() {
  if (!nextArea) return;
  Table* table = nextArea->nextTable.Get();
  if (!table) return;
  // A party is seated whole or not at all: a table must never be left half assigned.
  if (FreeCustomerCount() < table->slotCount) {
    if (!poolShortLogged_)
      eng::Log::Warning("RestaurantManager: not enough free customers in the pool; the table waits for the next check");
    poolShortLogged_ = true;
    return;
  }
  poolShortLogged_ = false;
  // Chosen once, before the loop, so the whole party shares one entrance.
  eng::Transform* spawn = GetClosestSpawn(table->transform().position());
  // Without spawn points the party enters (and later leaves) at the manager itself.
  if (!spawn) spawn = &transform();
  for (int i = 0; i < table->slotCount; ++i) {
    Customer* customer = TakeNextFreeCustomer();
    if (!customer) return;
    customer->SetOrigin(spawn);
    // Activating the customer also takes them out of the free ones. It must happen before the next
    // TakeNextFreeCustomer, or a search that wraps round could return the same customer for two
    // seats.
    customer->gameObject().SetActive(true);
    customer->myTable = table;
    // Asking for the seat also claims it, so Table::IsSlotAvailable turns false now, before anyone
    // has sat down.
    TableSlot* slot = table->GetSlotAtIndex(i);
    customer->SetChairTransform(slot ? &slot->transform() : nullptr);
  }
}

eng::Transform* RestaurantManager::GetClosestSpawn(const glm::vec3& origin) const {
  // Also the limit of the search: a point this far away or farther is never chosen, and if all
  // are, the result is null and the caller falls back to the manager's position.
  float best = 99999.f;
  eng::Transform* bestPoint = nullptr;
  for (const eng::Ref<eng::GameObject>& spawn : spawnLists) {
    if (!spawn) continue;
    const float d = glm::distance(origin, spawn->transform().position());
    if (d < best) {
      best = d;
      bestPoint = &spawn->transform();
    }
  }
  return bestPoint;
}

void RestaurantManager::RegenerateNavMesh() {
  if (updateNavMesh && navMesh) navMesh->BuildNavMesh();
}

float RestaurantManager::GetEatingTime() const {
  // Without a track the value is 0 and the divisor 1, which leaves the base time. With a value of
  // 50, a drawn time of 9 s becomes 9 / 1.5 = 6 s.
  const float speed = eatSpeedData ? eatSpeedData->currentValue : 0.f;
  return eng::Random::Range(eatingTimeRange.x, eatingTimeRange.y) / (speed / 100.f + 1.f);
}

float RestaurantManager::GetRevenuPerMeal() const {
  // Without a track the plain base amount is returned. With a value of 20 and the default base of
  // 50, a meal brings 1.2 * 50 = 60. The result is for one customer; Table multiplies it by its
  // seats.
  const float tips = tipsData ? tipsData->currentValue : 0.f;
  return (tips / 100.f + 1.f) * static_cast<float>(revenuPerMeal);
}
