// The page's view of a running game (what the browser's tests steer by): the avatar, the pads,
// the tables and the notes where the picture shows them, and the onboarding and plates as
// they are.
#include <string>
#include <vector>

#include "RestaurantSession.h"
#include "app/PageState.h"
#include "platform/Json.h"

namespace {

class PageStateView : public RestaurantSession {
 protected:
  // Builds the state afresh on every call, so a view kept in a variable stays as it was while the
  // game steps on.
  eng::Json View() { return PageState(0)["view"]; }
  static glm::vec2 At(const eng::Json& point) { return {point[0].get<float>(), point[1].get<float>()}; }
  // Points are fractions of the picture, edges included, with y growing downward: a smaller y is
  // higher up, unlike the bottom-left origin of taps.
  static bool OnPicture(const glm::vec2& p) { return p.x >= 0.f && p.x <= 1.f && p.y >= 0.f && p.y <= 1.f; }
};

TEST_F(PageStateView, ShowsTheAvatarWithTheCounterAboveItAndEachPadWhereTheAvatarStandsOnIt) {
  StartProcess();
  eng::Json view = View();
  ASSERT_TRUE(view.contains("avatar"));
  const glm::vec2 avatar = At(view["avatar"]);
  EXPECT_TRUE(OnPicture(avatar)) << view.dump();
  EXPECT_NEAR(avatar.x, 0.5f, 0.15f) << "the camera follows the avatar";
  EXPECT_EQ(view["plates"], 0);
  EXPECT_EQ(view["onboarding"], false);

  std::vector<FoodPickerSlot*> pads;
  scene().FindObjectsOfType<FoodPickerSlot>(pads);
  ASSERT_FALSE(pads.empty());
  // The avatar moves in this loop, but `view` and `avatar` still hold the starting picture, so
  // each pad is compared with the same camera position.
  for (const FoodPickerSlot* pad : pads) {
    const std::string dish = pad->myData->GetName();
    ASSERT_TRUE(view["pads"].contains(dish)) << view.dump();
    // The counter is further from the door than the avatar's start: higher on the picture.
    EXPECT_LT(At(view["pads"][dish]["at"]).y, avatar.y) << dish;
    const glm::vec3 floor = pad->transform().position();
    // The world point is a pair, floor x then floor z; the height is dropped.
    EXPECT_EQ(At(view["pads"][dish]["world"]), glm::vec2(floor.x, floor.z)) << dish;
    PlaceAvatar(pad->transform().position());
    Step(90);  // the camera catches up
    // Both points must come from one view taken after the camera moved; the starting view would
    // put the pad elsewhere.
    const eng::Json on = View();
    EXPECT_LT(glm::distance(At(on["avatar"]), At(on["pads"][dish]["at"])), 0.02f) << dish << " " << on.dump();
  }
}

TEST_F(PageStateView, FollowsATableFromItsOrderThroughThePlatesToTheNotesItPays) {
  StartProcess();
  Table& table = *TableOf(*manager().areas.front());
  ASSERT_TRUE(StepUntil([&] { return table.waitingForServe; }, 40.f));
  const std::string dish = table.customerWantedFood->GetName();
  // Matches on the dish and the waiting flag, not on the table itself, so the later check that
  // nothing is listed also needs no other table waiting for that dish.
  const auto listed = [&](const eng::Json& view) {
    for (const eng::Json& t : view["tables"])
      if (t["waiting"] == true && t.value("dish", "") == dish) return true;
    return false;
  };
  EXPECT_TRUE(listed(View())) << View().dump();

  ASSERT_TRUE(FetchPlates(table.customerWantedFood.Get()));
  EXPECT_EQ(View()["plates"], avatar().currentFoodInHandCount);
  EXPECT_GT(avatar().currentFoodInHandCount, 0);
  PlaceAvatar(ServeSpot(table));
  ASSERT_TRUE(StepUntil([&] { return !table.waitingForServe; }, 0.5f));
  EXPECT_FALSE(listed(View()));
  EXPECT_TRUE(View()["notes"].empty());

  const BoomBillet& burst = *table.myBoomBillet;
  const size_t count = burst.billetChild.size();
  // The longest meal plus one second; a note counts once it is armed.
  ASSERT_TRUE(StepUntil([&] { return ArmedNotes(burst).size() == count; }, manager().eatingTimeRange.y + 1.f));
  EXPECT_EQ(View()["notes"].size(), count);
  ASSERT_TRUE(CollectNotes(burst));
  EXPECT_TRUE(View()["notes"].empty());
}

TEST_F(PageStateView, SaysWhileAnOnboardingTextIsUp) {
  // Neither onboarding sequence is stored as done and the game is not yet in play, so the test
  // switches the flow to InGame itself.
  StartProcess(false);
  eng::Json state = PageState(12);
  EXPECT_EQ(state["frames"], 12);
  if (auto* flow = scene().FindObjectOfType<StateTransitionManager>())
    flow->SetState(StateTransitionManager::States::InGame);
  ASSERT_TRUE(StepUntil([&] { return View()["onboarding"] == true; }, 10.f)) << View().dump();
  // At most 20 skips of 5 frames, so a text that never closes fails the check below instead of
  // looping forever.
  for (int i = 0; i < 20 && View()["onboarding"] == true; ++i) {
    OnboardManager::Instance()->SkipToNextText();
    Step(5);
  }
  EXPECT_EQ(View()["onboarding"], false);
  EXPECT_EQ(PageState(0)["tutorial_done"][0], true);
}

}  // namespace
