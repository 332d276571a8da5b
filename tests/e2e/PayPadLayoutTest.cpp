// The pay pads of the default restaurant stay out of everybody's way: no path between the
// places play goes to crosses a pad, the guide's path to a pad crosses no other, and neither a
// person walking the aisles nor the built-in player pays a pad it is not aimed at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "RestaurantSession.h"
#include "dev/AutoPlayer.h"
#include "economy/AreaUnlocker.h"
#include "flow/UIBehaviourBase.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/physics/BoxCollider.h"
#include "player/CustomJoystick.h"
#include "core/SharedRefs.h"

namespace {

// The avatar's footprint radius (its capsule).
constexpr float kAvatarRadius = 0.4f;

struct PadBox {
  const Area* area;
  glm::vec2 centre;  // x, z
  glm::vec2 half;
};

class PayPadLayout : public RestaurantSession {
 protected:
  // A new player: the preference file an earlier run of this test left is dropped first.
  void StartFresh() {
    EndProcess();
    std::filesystem::remove(prefsPath_);
    StartProcess();
  }
  std::vector<Area*> Areas() {
    std::vector<Area*> areas;
    scene().FindObjectsOfType<Area>(areas, true);
    return areas;
  }
  // The trigger footprints of the pads of the areas still locked.
  std::vector<PadBox> LockedPads() {
    std::vector<PadBox> pads;
    for (Area* a : Areas()) {
      if (a->unlocked) continue;
      for (const eng::Ref<AreaUnlocker>& u : a->unlockers) {
        const auto* box = u ? u->gameObject().GetComponent<eng::BoxCollider>() : nullptr;
        if (!box) continue;
        const glm::vec3 c = u->transform().TransformPoint(box->center);
        const glm::vec3 s = glm::abs(box->size * u->transform().lossyScale());
        pads.push_back({a, {c.x, c.z}, {0.5f * s.x, 0.5f * s.z}});
      }
    }
    return pads;
  }
  static bool Touches(const glm::vec2& p, const PadBox& pad) {
    const glm::vec2 d = glm::max(glm::abs(p - pad.centre) - pad.half, glm::vec2(0.f));
    return glm::length(d) < kAvatarRadius;
  }
  // The first locked pad other than `allowed` that the avatar would step on along the
  // polyline, or null.
  static const PadBox* Crossed(const std::vector<glm::vec3>& line, const std::vector<PadBox>& pads,
                               const Area* allowed) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const glm::vec2 a(line[i].x, line[i].z), b(line[i + 1].x, line[i + 1].z);
      const int steps = 1 + static_cast<int>(glm::length(b - a) / 0.05f);
      for (int k = 0; k <= steps; ++k) {
        const glm::vec2 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
        for (const PadBox& pad : pads)
          if (pad.area != allowed && Touches(p, pad)) return &pad;
      }
    }
    return nullptr;
  }
  // The guide's path (its query agent's) between two floor points, as corners.
  std::vector<glm::vec3> GuidePath(const glm::vec3& from, const glm::vec3& to) {
    auto* agent = scene().Find("Guidance/PathFinder")->GetComponent<eng::NavMeshAgent>();
    agent->transform().SetPosition(from);
    eng::NavMeshPath path;
    EXPECT_TRUE(agent->CalculatePath(to, path)) << "no path from " << Text(from) << " to " << Text(to);
    return path.corners();
  }
  static std::string Text(const glm::vec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
  }

  // Where play goes: both counter pads, the serving spot of every open table, the shop, the
  // door mat and the sidewalk.
  std::vector<glm::vec3> Places() {
    std::vector<glm::vec3> places;
    std::vector<FoodPickerSlot*> pads;
    scene().FindObjectsOfType<FoodPickerSlot>(pads);
    for (const FoodPickerSlot* p : pads) places.push_back(p->transform().position());
    for (Area* a : Areas())
      if (a->unlocked && !a->isDecors)
        if (const Table* t = TableOf(*a)) places.push_back(ServeSpot(*t));
    places.push_back(UpgradeManager::Instance()->transform().position());
    places.push_back({0.f, 0.f, -11.3f});
    places.push_back({0.f, 0.f, -15.f});
    for (glm::vec3& p : places) p.y = 0.f;
    return places;
  }

  // Opens the cheapest locked area at once (as paying its last step does) and lets the
  // navigation surface follow.
  bool OpenCheapest() {
    Area* next = nullptr;
    for (Area* a : Areas())
      if (!a->unlocked && (!next || a->priceRemaining < next->priceRemaining)) next = a;
    if (!next) return false;
    next->SpendMoneyToUnlock(static_cast<float>(next->priceRemaining));
    Step(3);
    return next->unlocked;
  }

  // The stored remaining price of every area.
  std::vector<int> StoredPrices() {
    std::vector<int> prices;
    for (Area* a : Areas()) prices.push_back(eng::Prefs::Main().GetInt(a->PrefKey(), -1));
    return prices;
  }
};

// Between every two places of play, and from every place to each pay pad, the guide's path
// steps on no pad but its target, with every room locked and again after each one opens.
TEST_F(PayPadLayout, NoPathBetweenPlacesOfPlayCrossesAPadThatIsNotItsTarget) {
  StartProcess();
  Step(5);
  int stage = 0;
  do {
    const std::vector<PadBox> pads = LockedPads();
    const std::vector<glm::vec3> places = Places();
    for (const glm::vec3& from : places) {
      for (const glm::vec3& to : places) {
        if (from == to) continue;
        const PadBox* hit = Crossed(GuidePath(from, to), pads, nullptr);
        EXPECT_EQ(hit, nullptr) << "stage " << stage << ": " << Text(from) << " -> " << Text(to)
                                << " crosses the pad of area " << (hit ? hit->area->ID : 0);
      }
      for (const PadBox& target : pads) {
        const glm::vec3 to(target.centre.x, 0.f, target.centre.y);
        const std::vector<glm::vec3> line = GuidePath(from, to);
        ASSERT_FALSE(line.empty());
        EXPECT_LT(glm::length(glm::vec2(line.back().x, line.back().z) - target.centre), 0.6f)
            << "the pad of area " << target.area->ID << " cannot be reached from " << Text(from);
        const PadBox* hit = Crossed(line, pads, target.area);
        EXPECT_EQ(hit, nullptr) << "stage " << stage << ": the way from " << Text(from) << " to the pad of area "
                                << target.area->ID << " crosses the pad of area " << (hit ? hit->area->ID : 0);
      }
    }
    ++stage;
  } while (OpenCheapest());
  EXPECT_EQ(stage, 7);  // all locked, then one stage per area opened
}

// A person with money in hand walks the whole restaurant in straight lines, at 60 and at 10
// frames per second: the counter, a table, down both sides of the aisle close to the rooms,
// the shop, out of the door onto the sidewalk and back to the counter. No price moves.
TEST_F(PayPadLayout, AWalkAroundTheRestaurantPaysNothing) {
  const std::vector<glm::vec3> route = {
      {-3.f, 0.f, 14.f},  {3.f, 0.f, 14.f},    {-5.8f, 0.f, 7.4f},  {-1.2f, 0.f, 6.f},  {-2.5f, 0.f, 5.2f},
      {-2.5f, 0.f, -7.f}, {-3.5f, 0.f, -9.9f}, {0.f, 0.f, -11.8f},  {0.f, 0.f, -15.5f}, {2.f, 0.f, -12.f},
      {2.5f, 0.f, -8.f},  {2.5f, 0.f, 12.f},   {0.f, 0.f, 13.f},    {0.f, 0.f, -11.f},  {-3.5f, 0.f, -9.9f},
      {0.f, 0.f, 12.f}};
  for (const float dt : {1.f / 60.f, 0.1f}) {
    StartFresh();
    Step(5);
    AddMoney(20000.f);
    Step();
    const std::vector<int> before = StoredPrices();
    ASSERT_FALSE(before.empty());
    CustomJoystick* stick = eng::AssetLibrary::Find<JoystickRef>("JoystickRef")->joystick.Get();
    ASSERT_NE(stick, nullptr);
    PlaceAvatar(route.front());
    for (size_t leg = 1; leg < route.size(); ++leg) {
      const glm::vec3 goal = route[leg];
      float t = 0.f;
      while (AvatarDistanceTo(goal) > 0.5f && t < 20.f) {
        const glm::vec3 at = avatar().transform().position();
        const glm::vec2 toward(goal.x - at.x, goal.z - at.z);
        stick->input = glm::normalize(toward) * std::min(1.f, glm::length(toward));
        eng::Engine::Step(scene(), dt, false);
        t += dt;
        // The shop's panel opens as the walk passes the shop: close it like a person does.
        UIBehaviourBase* panel = UpgradeManager::Instance()->upgradeCanvas.Get();
        if (panel && panel->isOpen()) panel->Close();
      }
      ASSERT_LE(AvatarDistanceTo(goal), 0.5f) << "dt " << dt << ": leg " << leg << " to " << Text(goal)
                                              << " never got there";
    }
    stick->input = glm::vec2(0.f);
    Step(2);
    EXPECT_EQ(StoredPrices(), before) << "dt " << dt;
    EXPECT_GE(Money(), 20000.f) << "dt " << dt;
  }
}

// Twenty game minutes of the built-in player at 60 frames per second and twenty at 10: every
// payment goes to the pad it is aimed at, and the areas it never aimed at keep their whole
// stored price.
TEST_F(PayPadLayout, TheBuiltInPlayerPaysOnlyThePadItIsAimedAt) {
  for (const float dt : {1.f / 60.f, 0.1f}) {
    StartFresh();
    PlugInput(AutoPlayer::Install());
    Step();
    const AutoPlayer* player = scene().FindObjectOfType<AutoPlayer>();
    ASSERT_NE(player, nullptr);
    const std::vector<Area*> areas = Areas();
    std::vector<int> last;
    for (const Area* a : areas) last.push_back(a->priceRemaining);
    std::vector<bool> aimed(areas.size(), false);
    int strayPayments = 0, opened = 0;
    const int frames = static_cast<int>(20.f * 60.f / dt);
    for (int frame = 0; frame < frames; ++frame) {
      eng::Engine::Step(scene(), dt, false);
      const AreaUnlocker* target = player->aimedPad();
      for (size_t i = 0; i < areas.size(); ++i) {
        const bool isTarget = target && target->area.Get() == areas[i];
        if (isTarget) aimed[i] = true;
        if (areas[i]->priceRemaining < last[i] && !isTarget && ++strayPayments <= 5)
          ADD_FAILURE() << "dt " << dt << ", " << frame * dt << " s: area " << areas[i]->ID << " was paid "
                        << last[i] - areas[i]->priceRemaining << " while the player aimed elsewhere";
        if (areas[i]->unlocked && last[i] > 0) ++opened;
        last[i] = areas[i]->priceRemaining;
      }
    }
    EXPECT_EQ(strayPayments, 0) << "dt " << dt;
    EXPECT_GE(opened, 2) << "dt " << dt;
    for (size_t i = 0; i < areas.size(); ++i) {
      const int stored = eng::Prefs::Main().GetInt(areas[i]->PrefKey(), -1);
      EXPECT_EQ(stored, areas[i]->priceRemaining) << areas[i]->PrefKey();
      if (!aimed[i] && areas[i]->unlockPrice > 0) {
        EXPECT_EQ(stored, areas[i]->unlockPrice) << "dt " << dt << ": " << areas[i]->PrefKey();
      }
    }
    EXPECT_EQ(eng::Log::ErrorCount(), 0);
    EndProcess();
  }
}

}  // namespace
