// A pickup pad: the fill over the standing time, one delivery per visit, resets and looks.
#include "restaurant/FoodPickerSlot.h"

#include "RestaurantTestSupport.h"
#include "platform/animation/ClipPlayer.h"

namespace {

// Builds a pickup pad with its ring, icon and clip players, then moves the player by hand and
// advances time in steps of 0.25 s. While the player stands inside the radius, the pad adds up
// currentTime and fills the ring; past the delay it hands over plates and sets hasGive, which
// blocks further deliveries until the player leaves. Stepping off clears the timer and that flag.
class FoodPickerSlotTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    MakePool(10);
    player = MakePlayer(3.f, glm::vec3(10.f, 0.f, 0.f));
    eng::GameObject* o = scene.CreateObjectForBuild("Pad", nullptr);
    ring = scene.CreateObjectForBuild("Ring", &o->transform())->AddComponent<eng::Image>();
    icon = scene.CreateObjectForBuild("Icon", &o->transform())->AddComponent<eng::Image>();
    padClips = AddClips(*o, {"pickerDisplay", "pickerOut"});
    iconClips = AddClips(icon->gameObject(), {"foodIconDisplay", "foodIconHide"});
    pad = o->AddComponent<FoodPickerSlot>();
    pad->fullIMG = ring;
    pad->foodIcon = icon;
    pad->anim = padClips;
    pad->animFoodIcon = iconClips;
    pad->myData = burger;
    // References and dish are set before the build is finished, so the pad's creation code finds
    // them. The icon test relies on this: it expects the burger sprite without advancing a frame.
    scene.FinishBuild(*o);
  }
  eng::ClipPlayer* AddClips(eng::GameObject& o, std::initializer_list<const char*> names) {
    auto* c = o.AddComponent<eng::ClipPlayer>();
    // With automatic play off, a clip name seen in the tests comes from a play call and not from
    // the player starting by itself.
    c->playAutomatically = false;
    for (const char* n : names) {
      eng::AnimationClip clip;
      clip.name = n;
      c->clips.push_back(clip);
    }
    return c;
  }
  void StandAt(float distance) { player->transform().SetPosition(glm::vec3(distance, 0.f, 0.f)); }

  Player* player = nullptr;
  FoodPickerSlot* pad = nullptr;
  eng::Image* ring = nullptr;
  eng::Image* icon = nullptr;
  eng::ClipPlayer* padClips = nullptr;
  eng::ClipPlayer* iconClips = nullptr;
};

TEST_F(FoodPickerSlotTest, ThePadShowsItsDishIcon) { EXPECT_EQ(icon->sprite, "burger"); }

TEST_F(FoodPickerSlotTest, PlatesComeOnceOnTheFirstFramePastTheDelay) {
  StandAt(1.f);
  Step(1, 0.25f);
  EXPECT_TRUE(pad->loadTrigger);
  EXPECT_EQ(padClips->CurrentClip(), "pickerDisplay");
  EXPECT_EQ(iconClips->CurrentClip(), "foodIconHide");
  // Eight steps of 0.25 s give exactly 2.0 s, since 0.25 has no rounding error in a float. The
  // ring is then full, but the delivery needs a time strictly above the delay.
  Step(7, 0.25f);  // 2.0 s on the pad
  EXPECT_EQ(player->currentFoodInHandCount, 0);
  EXPECT_FLOAT_EQ(ring->fillAmount, 1.f);
  Step(1, 0.25f);  // 2.25 s
  EXPECT_EQ(player->currentFoodInHandCount, 3);
  EXPECT_TRUE(pad->hasGive);
  EXPECT_FALSE(pad->loadTrigger);
  EXPECT_EQ(padClips->CurrentClip(), "pickerOut");
  EXPECT_EQ(iconClips->CurrentClip(), "foodIconDisplay");

  player->GrabFood();
  // Ten more seconds on the pad are five full delays, yet the hand stays at 2 because hasGive is
  // still set.
  Step(40, 0.25f);
  EXPECT_EQ(player->currentFoodInHandCount, 2) << "one delivery per visit";

  StandAt(5.f);
  Step(1, 0.25f);
  EXPECT_FALSE(pad->hasGive);
  StandAt(0.f);
  Step(9, 0.25f);
  EXPECT_EQ(player->currentFoodInHandCount, 3) << "a new visit tops the stack up";
}

TEST_F(FoodPickerSlotTest, SteppingOffRestartsTheFillFromZero) {
  StandAt(0.5f);
  Step(6, 0.25f);  // 1.5 s
  // 1.5 s of the 2 s delay is 0.75. After stepping off, one step gives 0.25 / 2 = 0.125, where a
  // kept timer would show 0.875.
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.75f);
  StandAt(3.f);
  Step(1, 0.25f);
  EXPECT_EQ(pad->currentTime, 0.f);
  EXPECT_FALSE(pad->loadTrigger);
  EXPECT_EQ(padClips->CurrentClip(), "pickerOut");
  StandAt(0.5f);
  Step(1, 0.25f);
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.125f);
  Step(7, 0.25f);
  EXPECT_EQ(player->currentFoodInHandCount, 0);
  Step(1, 0.25f);
  EXPECT_EQ(player->currentFoodInHandCount, 3);
}

TEST_F(FoodPickerSlotTest, TheAvatarIsOnThePadOnlyStrictlyInsideTheRadius) {
  const struct {
    float distance;
    bool on;
  } cases[] = {{2.49f, true}, {2.5f, false}, {2.6f, false}};
  for (const auto& c : cases) {
    StandAt(c.distance);
    Step(1, 0.25f);
    EXPECT_EQ(pad->loadTrigger, c.on) << c.distance;
    EXPECT_EQ(pad->currentTime, c.on ? 0.25f : 0.f) << c.distance;
    // Walking away between the cases clears the timer, so each case starts from zero.
    StandAt(20.f);
    Step(1, 0.25f);
  }
}

}  // namespace
