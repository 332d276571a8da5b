// Twenty game minutes of the built-in player in the default restaurant, with the game's
// bookkeeping checked after every frame.
#include <cmath>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "RestaurantSession.h"
#include "dev/AutoPlayer.h"
#include "flow/LevelLoader.h"
#include "restaurant/FoodPool.h"
#include "restaurant/RestaurantStats.h"

namespace {

class AutoplayRun : public RestaurantSession {
 protected:
  // Seconds a customer may stand still away from a seat and a spawn point.
  static constexpr float kStillLimit = 30.f;

  // Looks the live restaurant over (again after a level change).
  void Watch() {
    tables_.clear();
    spawns_.clear();
    still_.clear();
    scene().FindObjectsOfType<Table>(tables_, true);
    for (const eng::Ref<eng::GameObject>& s : manager().spawnLists)
      if (s) spawns_.push_back(s->transform().position());
  }

  // Everything below must hold at the end of every frame.
  void CheckFrame() {
    CheckOrderBoard();
    CheckPlateHolders();
    CheckCustomers();
    const float money = Money();
    if (!std::isfinite(money)) Report(kMoney, "the money is " + std::to_string(money));
  }

  // Each order-board count is the seats of the tables waiting for that dish.
  void CheckOrderBoard() {
    for (const foodType kind : {foodType::BURGER, foodType::BROCCOLI, foodType::PIZZA, foodType::FISH}) {
      int waiting = 0;
      for (const Table* t : tables_)
        if (t->waitingForServe && t->customerWantedFood && t->customerWantedFood->foodTypeData == kind)
          waiting += Seats(*t);
      if (Ordered(kind) != waiting)
        Report(kOrders, "the board shows " + std::to_string(Ordered(kind)) + " plates of dish " +
                            std::to_string(static_cast<int>(kind)) + ", waiting tables need " + std::to_string(waiting));
    }
  }

  // A plate is in at most one place: the avatar's stack, one table, or the pool's idle lists.
  void CheckPlateHolders() {
    holders_.clear();
    const FoodPool& pool = *FoodPool::Instance();
    const auto hold = [&](const eng::Ref<eng::GameObject>& plate, const void* holder) {
      const eng::GameObject* p = plate.Get();
      if (!p) return;
      const bool idle = holder == &pool.inactive_Burger || holder == &pool.inactive_Broccoli ||
                        holder == &pool.inactive_Pizza || holder == &pool.inactive_Fish;
      if (idle == p->activeSelf())
        Report(kPlates, p->GetName() + (idle ? " is idle in the pool but active" : " is lent out but inactive"));
      const auto [it, fresh] = holders_.emplace(p, holder);
      if (!fresh) Report(kPlates, p->GetName() + " is held by " + Holder(it->second) + " and by " + Holder(holder));
    };
    for (const eng::Ref<eng::GameObject>& plate : avatar().foodInHandList) hold(plate, &avatar());
    for (const Table* t : tables_)
      for (const eng::Ref<eng::GameObject>& plate : t->foodVisuals) hold(plate, t);
    for (const eng::Ref<eng::GameObject>& plate : pool.inactive_Burger) hold(plate, &pool.inactive_Burger);
    for (const eng::Ref<eng::GameObject>& plate : pool.inactive_Broccoli) hold(plate, &pool.inactive_Broccoli);
    for (const eng::Ref<eng::GameObject>& plate : pool.inactive_Pizza) hold(plate, &pool.inactive_Pizza);
    for (const eng::Ref<eng::GameObject>& plate : pool.inactive_Fish) hold(plate, &pool.inactive_Fish);
  }

  // A customer sits at one table at most, and no two customers walk to the same seat; none
  // stands still for long away from the seats and the spawn points.
  void CheckCustomers() {
    holders_.clear();
    for (const Table* t : tables_)
      for (const eng::Ref<Customer>& c : t->customersIn) {
        const Customer* customer = c.Get();
        if (!customer) continue;
        if (!customer->gameObject().activeSelf() || customer->myTable.Get() != t)
          Report(kCustomers, "a customer seated at " + Holder(t) + " is pooled or sent elsewhere");
        const auto [it, fresh] = holders_.emplace(&customer->gameObject(), t);
        if (!fresh) Report(kCustomers, "a customer is seated at " + Holder(it->second) + " and at " + Holder(t));
      }
    chairs_.clear();
    const float now = eng::Time::time();
    for (const eng::Ref<Customer>& ref : manager().customersPrefabsList) {
      const Customer* c = ref.Get();
      if (!c || !c->gameObject().activeSelf()) {
        still_.erase(c);
        continue;
      }
      if (c->theDirection == directionName::CHAIR && c->myChair) {
        const auto [it, fresh] = chairs_.emplace(c->myChair.Get(), c);
        if (!fresh) Report(kCustomers, "two customers are sent to the same seat");
      }
      const glm::vec3 at = c->transform().position();
      bool resting = c->myChair && Ground(at, c->myChair->position()) < 1.f;
      for (const glm::vec3& s : spawns_) resting = resting || Ground(at, s) < 2.5f;
      auto [it, fresh] = still_.emplace(c, Still{at, now});
      Still& still = it->second;
      if (fresh || resting || Ground(at, still.at) > 0.3f) {
        still = Still{at, now};
      } else if (now - still.since > kStillLimit) {
        std::ostringstream where;
        where << "a customer has stood still at (" << at.x << ", " << at.z << ") since " << still.since << " s";
        Report(kStill, where.str());
      }
    }
  }

  // What holds a plate or a customer, for a failure message.
  std::string Holder(const void* holder) {
    const FoodPool& pool = *FoodPool::Instance();
    if (holder == &avatar()) return "the avatar";
    if (holder == &pool.inactive_Burger) return "the burger pool";
    if (holder == &pool.inactive_Broccoli) return "the broccoli pool";
    if (holder == &pool.inactive_Pizza) return "the pizza pool";
    if (holder == &pool.inactive_Fish) return "the fish pool";
    for (const Table* t : tables_)
      if (holder == t) {
        std::ostringstream s;
        s << "the table at (" << t->transform().position().x << ", " << t->transform().position().z << ")";
        return s.str();
      }
    return "something else";
  }

  static float Ground(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

  enum Kind { kOrders, kPlates, kCustomers, kStill, kMoney, kKinds };
  // One failure per kind of broken rule, with the game time it was first seen.
  void Report(Kind kind, const std::string& what) {
    if (reported_[kind]) return;
    reported_[kind] = true;
    ADD_FAILURE() << "at " << eng::Time::time() << " s: " << what;
  }

  struct Still {
    glm::vec3 at;
    float since;
  };
  std::vector<Table*> tables_;
  std::vector<glm::vec3> spawns_;
  std::unordered_map<const eng::GameObject*, const void*> holders_;
  std::unordered_map<const eng::Transform*, const Customer*> chairs_;
  std::unordered_map<const Customer*, Still> still_;
  bool reported_[kKinds] = {};
};

int OpenAreas(const std::vector<eng::Ref<Area>>& areas) {
  int open = 0;
  for (const eng::Ref<Area>& a : areas) open += a && a->unlocked ? 1 : 0;
  return open;
}

TEST_F(AutoplayRun, TwentyMinutesOpenAreasAndBuyUpgradesWithTheBookkeepingRightEveryFrame) {
  StartProcess();
  PlugInput(AutoPlayer::Install());
  Watch();
  const int openAtStart = OpenAreas(manager().areas);

  constexpr int kFrames = 20 * 60 * 60;
  for (int frame = 0; frame < kFrames; ++frame) {
    Step();
    CheckFrame();
  }

  EXPECT_GE(OpenAreas(manager().areas) - openAtStart, 2);
  int levels = 0;
  for (const eng::Ref<UpgradeSlot>& row : UpgradeManager::Instance()->myUpgradeSlots)
    if (row && row->myUpgradeData) levels += row->myUpgradeData->currentLevel;
  EXPECT_GT(levels, 0);
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
  // Unloads the scene and takes the built-in player's system out of the engine with the
  // other input systems.
  EndProcess();
  for (const eng::EngineSystem* system : eng::Engine::Systems()) EXPECT_NE(system, AutoPlayer::Install());
}

TEST_F(AutoplayRun, AWinAndTheNextRestaurantKeepTheBookkeepingRightEveryFrame) {
  StartProcess();
  PlugInput(AutoPlayer::Install());
  // The diner nearly done: every area paid but the cheapest one still locked.
  Area* last = nullptr;
  for (const eng::Ref<Area>& a : manager().areas)
    if (a && !a->unlocked && (!last || a->priceRemaining < last->priceRemaining)) last = a.Get();
  ASSERT_NE(last, nullptr);
  for (const eng::Ref<Area>& a : manager().areas)
    if (a && !a->unlocked && a.Get() != last) a->SpendMoneyToUnlock(static_cast<float>(a->priceRemaining));
  Watch();
  const LevelLoader& loader = *scene().FindObjectOfType<LevelLoader>();
  const auto live = [&loader] { return loader.lastLevelData ? loader.lastLevelData->levelInstance.Get() : nullptr; };
  const Level* watched = live();

  constexpr int kFrames = 12 * 60 * 60;
  for (int frame = 0; frame < kFrames; ++frame) {
    Step();
    if (live() != watched) {
      watched = live();
      Watch();
    }
    CheckFrame();
  }

  EXPECT_EQ(eng::Prefs::Main().GetInt("CurrentLevelID", -1), 1) << "the diner was won and the pizzeria entered";
  EXPECT_EQ(manager().areas.size(), 9u);
  EXPECT_GT(RestaurantStats::mealsServed(), 0) << "the built-in player serves in the pizzeria";
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
  EndProcess();
}

}  // namespace
