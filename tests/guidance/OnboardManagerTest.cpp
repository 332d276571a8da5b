// The onboarding: blocking while a sequence runs, the typewriter reveal, taps, the panel's
// fades, and the stored flags across restarts.
#include "guidance/OnboardManager.h"

#include "GuidanceTestSupport.h"
#include "flow/UIBehaviourBase.h"
#include "platform/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "player/JoystickController.h"

namespace guidancetest {
namespace {

class OnboardManagerTest : public GuidanceTest {
 protected:
  // The onboarding with a fading panel, a label and the avatar's movement control; `setup`
  // runs before its creation hook. A second call is a restart (a new scene, the same store).
  OnboardManager* Start(const std::function<void(OnboardManager&)>& setup = {}) {
    scene.Clear();
    eng::GameObject* panelObject = Build("Panel", glm::vec3(0.f), [&](eng::GameObject& o) {
      o.AddComponent<eng::Canvas>();
      o.AddComponent<eng::CanvasGroup>();
      panel = o.AddComponent<UIBehaviourBase>();
      panel->useFade = true;
      label = scene.CreateObjectForBuild("Story", &o.transform())->AddComponent<eng::TextLabel>();
    });
    canvas = panelObject->GetComponent<eng::Canvas>();
    group = panelObject->GetComponent<eng::CanvasGroup>();
    controller = scene.CreateObject("Avatar")->AddComponent<JoystickController>();
    OnboardManager* m = nullptr;
    Build("Onboarding", glm::vec3(0.f), [&](eng::GameObject& o) {
      m = o.AddComponent<OnboardManager>();
      m->upgradeCanvas = panel;
      m->storyText = label;
      m->playerController = controller;
      m->integrationTuto1 = {"Hi", "Walk"};
      m->integrationTuto2 = {"Cash", "Spend", "Grow"};
      if (setup) setup(*m);
    });
    return m;
  }
  // Taps through the rest of the running sequence.
  static void TapThrough(OnboardManager* m) {
    for (int i = 0; i < 10 && (m->isInTuto1 || m->isInTuto2); ++i) m->SkipToNextText();
  }
  bool Held(const OnboardManager* m) const { return m->blockCustomersArrives && !controller->active; }
  bool Free(const OnboardManager* m) const { return !m->blockCustomersArrives && controller->active; }

  UIBehaviourBase* panel = nullptr;
  eng::TextLabel* label = nullptr;
  eng::Canvas* canvas = nullptr;
  eng::CanvasGroup* group = nullptr;
  JoystickController* controller = nullptr;
};

TEST_F(OnboardManagerTest, AFreshStartOpensThePanelHoldsTheGameAndTypesTheFirstText) {
  OnboardManager* m = Start([](OnboardManager& o) { o.integrationTuto1 = {"Tap me"}; });
  EXPECT_TRUE(m->isInTuto1);
  EXPECT_TRUE(Held(m));
  EXPECT_TRUE(canvas->enabled());
  EXPECT_EQ(label->GetText(), "");
  // 5 ms frames: a letter every third frame (0.015 s >= 0.014 s).
  const std::string text = "Tap me";
  for (size_t letters = 1; letters <= text.size(); ++letters) {
    Step(2, 0.005f);
    EXPECT_EQ(label->GetText(), text.substr(0, letters - 1));
    Step(1, 0.005f);
    EXPECT_EQ(label->GetText(), text.substr(0, letters));
  }
  Step(30, 0.005f);
  EXPECT_EQ(label->GetText(), text);
  EXPECT_TRUE(Held(m)) << "the text stays until the player taps";
}

TEST_F(OnboardManagerTest, ThePanelFadesInAndOutAndHidesAtTheEndOfTheFadeOut) {
  OnboardManager* m = Start();
  EXPECT_EQ(group->alpha, 0.f);
  Seconds(0.1f);
  EXPECT_GT(group->alpha, 0.2f);
  EXPECT_LT(group->alpha, 1.f);
  Seconds(0.12f);
  EXPECT_EQ(group->alpha, 1.f);
  TapThrough(m);
  EXPECT_TRUE(canvas->enabled()) << "hidden only once the fade-out ends";
  Seconds(0.1f);
  EXPECT_GT(group->alpha, 0.f);
  EXPECT_TRUE(canvas->enabled());
  Seconds(0.12f);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(canvas->enabled());
}

TEST_F(OnboardManagerTest, ATapDuringTheRevealStartsTheNextTextFromItsFirstLetter) {
  OnboardManager* m = Start([](OnboardManager& o) { o.integrationTuto1 = {"Welcome", "Go"}; });
  Step(3);
  ASSERT_EQ(label->GetText(), "Wel");
  m->SkipToNextText();
  EXPECT_EQ(m->currentlyDisplayingText, 1);
  EXPECT_EQ(label->GetText(), "");
  Step(1);
  EXPECT_EQ(label->GetText(), "G");
  Step(5);
  EXPECT_EQ(label->GetText(), "Go") << "the old reveal stopped where it was";
}

TEST_F(OnboardManagerTest, TheLastTapGivesControlBackAndTheFlagKeepsTheSequenceAwayAfterARestart) {
  OnboardManager* m = Start();
  m->SkipToNextText();
  EXPECT_TRUE(Held(m));
  m->SkipToNextText();
  EXPECT_FALSE(m->isInTuto1);
  EXPECT_TRUE(m->hasDoneTuto1);
  EXPECT_EQ(m->currentlyDisplayingText, 0);
  EXPECT_TRUE(Free(m));
  EXPECT_EQ(eng::Prefs::Main().GetInt("hasDoneTuto1"), 1);
  m->SkipToNextText();  // no sequence runs: nothing happens
  EXPECT_TRUE(Free(m));

  m = Start();
  EXPECT_TRUE(m->hasDoneTuto1);
  EXPECT_FALSE(m->isInTuto1);
  EXPECT_TRUE(Free(m));
  EXPECT_FALSE(canvas->enabled());
}

TEST_F(OnboardManagerTest, OnlyAStoredOneCountsAsDone) {
  struct Case {
    const char* stored;  // "none": no key
    int value;
    bool runs;
  };
  for (const Case& c : {Case{"none", 0, true}, Case{"0", 0, true}, Case{"1", 1, false}, Case{"2", 2, true}}) {
    eng::Prefs::Main().OpenInMemory();
    if (std::string(c.stored) != "none") eng::Prefs::Main().SetInt("hasDoneTuto1", c.value);
    OnboardManager* m = Start();
    EXPECT_EQ(m->isInTuto1, c.runs) << "stored " << c.stored;
    EXPECT_EQ(m->blockCustomersArrives, c.runs) << "stored " << c.stored;
  }
}

TEST_F(OnboardManagerTest, QuittingMidSequenceRunsItAgainFromItsFirstText) {
  OnboardManager* m = Start();
  m->SkipToNextText();
  EXPECT_FALSE(eng::Prefs::Main().HasKey("hasDoneTuto1"));
  m = Start();
  EXPECT_TRUE(m->isInTuto1);
  EXPECT_EQ(m->currentlyDisplayingText, 0);
}

TEST_F(OnboardManagerTest, TheFirstFinishedMealOpensTheSecondSequenceOnce) {
  eng::Prefs::Main().SetInt("hasDoneTuto1", 1);
  OnboardManager* m = Start();
  ASSERT_TRUE(Free(m));
  m->ToggleTuto2();
  EXPECT_TRUE(m->isInTuto2);
  EXPECT_TRUE(Held(m));
  EXPECT_TRUE(canvas->enabled());
  m->SkipToNextText();
  m->ToggleTuto2();  // a second meal while it runs
  EXPECT_EQ(m->currentlyDisplayingText, 1);
  TapThrough(m);
  EXPECT_TRUE(m->hasDoneTuto2);
  EXPECT_TRUE(Free(m));
  EXPECT_EQ(eng::Prefs::Main().GetInt("hasDoneTuto2"), 1);
  Seconds(0.3f);
  m->ToggleTuto2();  // later meals
  EXPECT_FALSE(m->isInTuto2);
  EXPECT_FALSE(canvas->enabled());

  m = Start();
  m->ToggleTuto2();
  EXPECT_FALSE(m->isInTuto2) << "remembered across a restart";
}

TEST_F(OnboardManagerTest, AnEmptySequenceShowsNoTextAndEndsOnTheFirstTap) {
  eng::Prefs::Main().SetInt("hasDoneTuto1", 1);
  OnboardManager* m = Start([](OnboardManager& o) { o.integrationTuto2.clear(); });
  label->SetText("old");
  m->ToggleTuto2();
  EXPECT_EQ(label->GetText(), "");
  EXPECT_TRUE(Held(m));
  m->SkipToNextText();
  EXPECT_TRUE(m->hasDoneTuto2);
  EXPECT_TRUE(Free(m));
}

TEST_F(OnboardManagerTest, TheRevealStepsOverWholeCharacters) {
  // "é" is one 16-bit unit, the emoji two: the reveal takes 1 + 1 + 2 + 1 = 5 steps.
  const std::string text = "a\xC3\xA9\xF0\x9F\x8D\x94" "b";
  OnboardManager* m = Start([&](OnboardManager& o) { o.integrationTuto1 = {text}; });
  ASSERT_TRUE(m->isInTuto1);
  const std::vector<std::string> shown = {"a", "a\xC3\xA9", "a\xC3\xA9", "a\xC3\xA9\xF0\x9F\x8D\x94", text};
  for (const std::string& s : shown) {
    Step();
    EXPECT_EQ(label->GetText(), s);
  }
}

TEST_F(OnboardManagerTest, AManagerWithNothingToShowItsTextsInHoldsNothing) {
  auto* m = scene.CreateObject("Made on demand")->AddComponent<OnboardManager>();
  EXPECT_FALSE(m->isInTuto1);
  EXPECT_FALSE(m->blockCustomersArrives);
  m->ToggleTuto2();
  EXPECT_FALSE(m->isInTuto2);
}

}  // namespace
}  // namespace guidancetest
