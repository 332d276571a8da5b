// Cash popups: the pool, the turn order, the cash text, released popups, growing amounts and
// the coin burst.
#include "economy/MoneyFeedBack.h"

#include "EconomyTestSupport.h"

namespace {

// A feedback under a moving parent, with a popup template and a coin effect of short-lived
// particles.
class MoneyFeedBackTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // The clip moves only the child "Text", one unit up in 0.8 s. The popup's root stays where it
    // is put, which lets the tests compare its position exactly while the clip runs. Automatic
    // play is off, so a running clip means the feedback started it.
    eng::Templates::LoadText(R"({"name": "CashPopup",
        "components": [{"type": "ClipPlayer", "defaultClip": "Rise", "playAutomatically": false,
          "clips": [{"name": "Rise", "tracks": [{"path": "Text", "property": "Position",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 1, 0]}]}]}]}],
        "children": [{"name": "Text", "components": [{"type": "TextLabel"}]}]})",
                             "CashPopup.json");
    holder = scene.CreateObject("Holder");
    // An offset from the origin makes a popup placed at the feedback distinguishable from one left
    // at a default position.
    holder->transform().SetPosition({1, 2, 3});
  }
  MoneyFeedBack* Make(int pool, bool worldSpace) {
    eng::GameObject* o = scene.CreateObject("Feedback", &holder->transform());
    // The fields are set while the object is inactive, because the pool is built from `cashGain`
    // and `poolCount` when it comes up. Setting them after the activation would be too late.
    o->SetActive(false);
    coins = scene.CreateObject("Coins", &o->transform())->AddComponent<eng::ParticleEmitter>();
    coins->playOnAwake = false;
    coins->definition.looping = false;
    coins->definition.duration = 0.1f;
    // With 0.1 s of emission and 0.3 s of life the effect is spent after about 0.4 s, well before
    // the popup hides.
    coins->definition.startLifetime = {0.3f, 0.3f};
    auto* f = o->AddComponent<MoneyFeedBack>();
    f->cashGain = eng::Templates::Find("CashPopup");
    f->coinFX = coins;
    f->poolCount = pool;
    f->worldSpace = worldSpace;
    o->SetActive(true);
    return f;
  }

  eng::GameObject* holder = nullptr;
  eng::ParticleEmitter* coins = nullptr;
};

TEST_F(MoneyFeedBackTest, ThePoolIsMadeOnCreationAndUsedInTurn) {
  MoneyFeedBack* f = Make(3, false);
  ASSERT_EQ(f->cashGainGOs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(f->cashGainGOs[i]->activeSelf());
    EXPECT_EQ(f->cashGainGOs[i]->transform().parent(), &f->transform());
    // The four lists run in parallel: index i refers to the same popup in each, with its
    // transform, text and clip player looked up in advance.
    EXPECT_EQ(f->cashGainTransforms[i].Get(), &f->cashGainGOs[i]->transform());
    ASSERT_TRUE(f->cashGainTexts[i]);
    ASSERT_TRUE(f->cashGainAnimators[i]);
  }
  EXPECT_EQ(coins->GetSimulationSpace(), eng::SimulationSpace::Local);

  // Whole units, truncated toward zero as the money counter counts them, in the cash notation.
  const float amounts[] = {1500.f, 87.5f, 2500000.f, 7.9f};
  const char* texts[] = {"1.5K", "87", "2.5M", "7"};
  const int used[] = {0, 1, 2, 0};
  for (int k = 0; k < 4; ++k) {
    // The fourth call wraps around to popup 0, which is still up from the first call and is simply
    // reused. The index then points at popup 1.
    f->ShowFeedback(amounts[k]);
    EXPECT_TRUE(f->cashGainGOs[used[k]]->activeSelf());
    EXPECT_TRUE(f->cashGainAnimators[used[k]]->IsPlaying("Rise"));
    EXPECT_EQ(f->cashGainTexts[used[k]]->GetText(), texts[k]);
  }
  EXPECT_EQ(f->cashGainsIndex, 1);
  EXPECT_TRUE(f->cashGainGOs[2]->activeSelf()) << "without worldSpace nothing hides a popup";
}

TEST_F(MoneyFeedBackTest, AReleasedPopupStaysInTheWorldAndHidesASecondLater) {
  MoneyFeedBack* f = Make(2, true);
  EXPECT_EQ(coins->GetSimulationSpace(), eng::SimulationSpace::World);
  f->ShowFeedback(5.f);
  eng::GameObject* popup = f->cashGainGOs[0].Get();
  // Having no parent is what keeps the popup in place when the holder moves on.
  EXPECT_EQ(popup->transform().parent(), nullptr) << "released into the world";
  EXPECT_EQ(popup->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(coins->gameObject().activeSelf());
  holder->transform().SetPosition({10, 0, 0});
  Step(30);
  EXPECT_EQ(popup->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(popup->activeSelf());
  // This makes 65 frames, about 1.08 s since the show; at 30 frames it was still up.
  Step(35);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_FALSE(coins->gameObject().activeSelf()) << "the spent coin effect is put away";

  f->ShowFeedback(6.f);
  // The pool holds two: the 6 goes to popup 1 and the 7 comes back to popup 0, which has to be
  // shown and moved again.
  f->ShowFeedback(7.f);
  EXPECT_TRUE(popup->activeSelf()) << "the pool wrapped around to the released popup";
  EXPECT_EQ(popup->transform().position(), glm::vec3(10, 0, 0)) << "placed at the feedback again";
}

TEST_F(MoneyFeedBackTest, AGrowingAmountStaysOnOnePopupThatCountsUpAndStaysUp) {
  MoneyFeedBack* f = Make(3, true);
  f->ShowFeedback(12.f);
  eng::GameObject* popup = f->cashGainGOs[0].Get();
  eng::ClipPlayer* anim = f->cashGainAnimators[0].Get();
  // Three frames are 0.05 s, early in the clip. A growth at this point must not restart it, which
  // the time above 0 shows.
  Step(3);
  f->GrowFeedback(25.f);  // during the pop-in: only the number changes
  EXPECT_EQ(f->cashGainTexts[0]->GetText(), "25");
  EXPECT_GT(anim->CurrentTime(), 0.f) << "the pop-in goes on";
  EXPECT_EQ(f->cashGainsIndex, 1) << "no other popup was taken";
  EXPECT_FALSE(f->cashGainGOs[1]->activeSelf());

  // Growing every 0.5 s keeps the one popup up well past the 1 s of a single one, replayed
  // at the feedback's current place.
  for (int k = 0; k < 4; ++k) {
    // The first growth here comes 33 frames after the show, at 0.55 s. That is past the pop-in
    // although the 0.8 s clip has not ended, so the clip is replayed.
    Step(30);
    holder->transform().SetPosition({static_cast<float>(k), 0, 0});
    f->GrowFeedback(50.5f + static_cast<float>(k));
    EXPECT_TRUE(popup->activeSelf()) << k;
    // The limit is slightly more than one frame of 1/60 s, so the clip can have run for at most a
    // single frame since its restart.
    EXPECT_LT(anim->CurrentTime(), 0.02f) << k << ": replayed";
    EXPECT_EQ(popup->transform().position(), glm::vec3(static_cast<float>(k), 0, 0)) << k;
  }
  // The last amount was 50.5 + 3 = 53.5, cut to whole units.
  EXPECT_EQ(f->cashGainTexts[0]->GetText(), "53");
  EXPECT_EQ(f->cashGainsIndex, 1);
  // 55 frames are about 0.92 s and the next 10 make 1.08 s, so the two checks enclose the
  // one-second hide.
  Step(55);
  EXPECT_TRUE(popup->activeSelf());
  Step(10);
  EXPECT_FALSE(popup->activeSelf()) << "hidden a second after the last growth";

  f->GrowFeedback(60.f);  // nothing up any more: a new popup
  EXPECT_TRUE(f->cashGainGOs[1]->activeSelf());
  EXPECT_EQ(f->cashGainTexts[1]->GetText(), "60");
  EXPECT_EQ(f->cashGainsIndex, 2);
}

TEST_F(MoneyFeedBackTest, AGrowthHeldDuringThePopInStillHidesASecondAfterIt) {
  MoneyFeedBack* f = Make(2, true);
  f->ShowFeedback(5.f);
  Step(6);  // 0.1 s: still popping in
  f->GrowFeedback(9.f);
  Step(57);  // 1.05 s after the show, 0.95 s after the growth
  EXPECT_TRUE(f->cashGainGOs[0]->activeSelf()) << "the hide of the show gave way";
  // 63 frames, 1.05 s, after the growth. The hide counts from the growth even though the clip was
  // not replayed.
  Step(6);
  EXPECT_FALSE(f->cashGainGOs[0]->activeSelf());
}

}  // namespace
