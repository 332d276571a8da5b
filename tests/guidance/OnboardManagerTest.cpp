// The onboarding: blocking while a sequence runs, the typewriter reveal, taps, the panel's
// fades, and the stored flags across restarts.
#include "guidance/OnboardManager.h"

#include "GuidanceTestSupport.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "player/JoystickController.h"

namespace guidancetest {
namespace {

// Start() clears the scene and refills every pointer below, so anything taken from an earlier
// Start(), the returned manager included, must not be used after a second one. The tests therefore
// assign `m` again.
class OnboardManagerTest : public GuidanceTest {
 protected:
  // The onboarding with a fading panel, a label and the avatar's movement control; `setup`
  // runs before its creation hook. A second call is a restart (a new scene, the same store).
  OnboardManager* Start(const std::function<void(OnboardManager&)>& setup = {}) {
    // Only the scene is emptied. The preferences are left alone, and this is what makes a second
    // call a restart: flags written by the previous manager are still there for the new one to
    // read.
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
      // The references and texts are filled in inside the build callback, because the manager
      // decides in its creation hook whether the first sequence opens; set afterwards, they would
      // come too late.
      m = o.AddComponent<OnboardManager>();
      m->upgradeCanvas = panel;
      m->storyText = label;
      m->playerController = controller;
      // The tests count on these lengths: two taps end the first sequence and three end the
      // second.
      m->integrationTuto1 = {"Hi", "Walk"};
      m->integrationTuto2 = {"Cash", "Spend", "Grow"};
      // Runs last, so a test can replace the default texts assigned just above.
      if (setup) setup(*m);
    });
    return m;
  }
  // Taps through the rest of the running sequence.
  static void TapThrough(OnboardManager* m) {
    // The limit of ten taps keeps a sequence that never ends from hanging the run; the longest
    // default sequence needs three. A test that gets here with a stuck sequence fails in its next
    // expectations instead.
    for (int i = 0; i < 10 && (m->isInTuto1 || m->isInTuto2); ++i) m->SkipToNextText();
  }
  // Held() and Free() are not opposites. A half-applied state, such as customers blocked while the
  // avatar can still move, makes both false, so tests check the one they need with EXPECT_TRUE and
  // not the negation of the other.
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
  // 5 ms frames: a letter for every 0.014 s of game time, whichever frame that ends in.
  const std::string text = "Tap me";
  // Whole milliseconds keep rounding out of the expected count: frame 2 ends at 10 ms with no
  // letter, frame 3 at 15 ms with one, and frame 17 at 85 ms with 85 / 14 = 6, the full text.
  // Frame 14 ends exactly on 70 ms = 5 x 14 and must already show five.
  for (int frame = 1; frame <= 17; ++frame) {
    Step(1, 0.005f);
    const size_t letters = static_cast<size_t>(frame * 5 / 14);
    EXPECT_EQ(label->GetText(), text.substr(0, letters)) << "after " << frame * 5 << " ms";
  }
  // Another 150 ms with no tap: the finished reveal must neither add to the text nor release the
  // game.
  Step(30, 0.005f);
  EXPECT_EQ(label->GetText(), text);
  EXPECT_TRUE(Held(m)) << "the text stays until the player taps";
}

TEST_F(OnboardManagerTest, ThePanelFadesInAndOutAndHidesAtTheEndOfTheFadeOut) {
  OnboardManager* m = Start();
  EXPECT_EQ(group->alpha, 0.f);
  // The two waits bracket the length of the fade: still under way after 0.1 s, finished after 0.22
  // s. The fade-out below is held to the same limits.
  Seconds(0.1f);
  EXPECT_GT(group->alpha, 0.2f);
  EXPECT_LT(group->alpha, 1.f);
  Seconds(0.12f);
  EXPECT_EQ(group->alpha, 1.f);
  // The first tap only moves to the second text; the second one ends the sequence and starts the
  // fade-out.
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
  // One of these frames is long enough for one letter but not for two, so three frames give "Wel"
  // and the tap lands in the middle of the word.
  Step(3);
  ASSERT_EQ(label->GetText(), "Wel");
  m->SkipToNextText();
  EXPECT_EQ(m->currentlyDisplayingText, 1);
  EXPECT_EQ(label->GetText(), "");
  Step(1);
  EXPECT_EQ(label->GetText(), "G");
  // More frames than "Go" has letters. If the first reveal were still running, it would write its
  // longer prefixes of "Welcome" into the same label during them.
  Step(5);
  EXPECT_EQ(label->GetText(), "Go") << "the old reveal stopped where it was";
}

TEST_F(OnboardManagerTest, TheLastTapGivesControlBackAndTheFlagKeepsTheSequenceAwayAfterARestart) {
  OnboardManager* m = Start();
  // Two texts are set, so this tap shows the second one and the hold has to last through it.
  m->SkipToNextText();
  EXPECT_TRUE(Held(m));
  m->SkipToNextText();
  EXPECT_FALSE(m->isInTuto1);
  EXPECT_TRUE(m->hasDoneTuto1);
  // The index goes back to 0 when the sequence ends, ready for the second sequence, which uses the
  // same counter.
  EXPECT_EQ(m->currentlyDisplayingText, 0);
  EXPECT_TRUE(Free(m));
  // The flag is in the store by the time the tap returns; no frame has to run first.
  EXPECT_EQ(eng::Prefs::Main().GetInt("hasDoneTuto1"), 1);
  m->SkipToNextText();  // no sequence runs: nothing happens
  EXPECT_TRUE(Free(m));

  // Same store, new scene: the creation hook finds the flag, so the panel stays closed and the
  // avatar is never held.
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
  // The stored number is compared with 1 and not merely tested for being non-zero: 2 runs the
  // sequence just as 0 or an absent key does.
  for (const Case& c : {Case{"none", 0, true}, Case{"0", 0, true}, Case{"1", 1, false}, Case{"2", 2, true}}) {
    // Each case gets its own empty store; otherwise a value written by the case before would
    // decide the next one.
    eng::Prefs::Main().OpenInMemory();
    // The conversion to std::string compares the characters; comparing the two const char*
    // directly would compare addresses.
    if (std::string(c.stored) != "none") eng::Prefs::Main().SetInt("hasDoneTuto1", c.value);
    OnboardManager* m = Start();
    EXPECT_EQ(m->isInTuto1, c.runs) << "stored " << c.stored;
    EXPECT_EQ(m->blockCustomersArrives, c.runs) << "stored " << c.stored;
  }
}

TEST_F(OnboardManagerTest, QuittingMidSequenceRunsItAgainFromItsFirstText) {
  OnboardManager* m = Start();
  m->SkipToNextText();
  // Nothing is stored until the last text is tapped away. The position inside the sequence is not
  // kept either, which is why the restart below begins at index 0.
  EXPECT_FALSE(eng::Prefs::Main().HasKey("hasDoneTuto1"));
  m = Start();
  EXPECT_TRUE(m->isInTuto1);
  EXPECT_EQ(m->currentlyDisplayingText, 0);
}

TEST_F(OnboardManagerTest, TheFirstFinishedMealOpensTheSecondSequenceOnce) {
  // With the first sequence marked as done, the manager starts free and ToggleTuto2() has the
  // panel to itself.
  eng::Prefs::Main().SetInt("hasDoneTuto1", 1);
  OnboardManager* m = Start();
  ASSERT_TRUE(Free(m));
  m->ToggleTuto2();
  EXPECT_TRUE(m->isInTuto2);
  EXPECT_TRUE(Held(m));
  EXPECT_TRUE(canvas->enabled());
  // Moves off the first text, so that a restart of the sequence by the next call would show up as
  // an index of 0.
  m->SkipToNextText();
  m->ToggleTuto2();  // a second meal while it runs
  EXPECT_EQ(m->currentlyDisplayingText, 1);
  TapThrough(m);
  EXPECT_TRUE(m->hasDoneTuto2);
  EXPECT_TRUE(Free(m));
  EXPECT_EQ(eng::Prefs::Main().GetInt("hasDoneTuto2"), 1);
  // Longer than the panel's fade-out. Without the wait the canvas would still be enabled by the
  // closing sequence, and the check below could not tell that from a reopened panel.
  Seconds(0.3f);
  m->ToggleTuto2();  // later meals
  EXPECT_FALSE(m->isInTuto2);
  EXPECT_FALSE(canvas->enabled());

  // Here the flag for the second sequence comes from the store and no longer from the member set
  // by the last tap.
  m = Start();
  m->ToggleTuto2();
  EXPECT_FALSE(m->isInTuto2) << "remembered across a restart";
}

TEST_F(OnboardManagerTest, AnEmptySequenceShowsNoTextAndEndsOnTheFirstTap) {
  eng::Prefs::Main().SetInt("hasDoneTuto1", 1);
  OnboardManager* m = Start([](OnboardManager& o) { o.integrationTuto2.clear(); });
  // A leftover text shows that opening the sequence clears the label itself, even with no first
  // text to type over it.
  label->SetText("old");
  m->ToggleTuto2();
  EXPECT_EQ(label->GetText(), "");
  // The hold is taken even with no text to show, so one tap is still needed to release it.
  EXPECT_TRUE(Held(m));
  m->SkipToNextText();
  EXPECT_TRUE(m->hasDoneTuto2);
  EXPECT_TRUE(Free(m));
}

// The final "b" is a string literal of its own because a hex escape takes in every hex digit that
// follows, and a "b" written straight after \x94 would become part of that escape.
TEST_F(OnboardManagerTest, TheRevealStepsOverWholeCharacters) {
  // "é" is one 16-bit unit, the emoji two: the reveal takes 1 + 1 + 2 + 1 = 5 steps.
  const std::string text = "a\xC3\xA9\xF0\x9F\x8D\x94" "b";
  OnboardManager* m = Start([&](OnboardManager& o) { o.integrationTuto1 = {text}; });
  ASSERT_TRUE(m->isInTuto1);
  // The second and third entries are equal on purpose. The third step reaches only the first half
  // of the emoji's surrogate pair, and showing that half would put broken text in the label; the
  // fourth step adds the whole character.
  const std::vector<std::string> shown = {"a", "a\xC3\xA9", "a\xC3\xA9", "a\xC3\xA9\xF0\x9F\x8D\x94", text};
  for (const std::string& s : shown) {
    Step();
    EXPECT_EQ(label->GetText(), s);
  }
}

TEST_F(OnboardManagerTest, AManagerWithNothingToShowItsTextsInHoldsNothing) {
  // Neither panel, label nor movement control is assigned. With no finished flag stored a complete
  // manager would open the first sequence here; this one must not, since a hold without a visible
  // text would leave the player stuck.
  auto* m = scene.CreateObject("Made on demand")->AddComponent<OnboardManager>();
  EXPECT_FALSE(m->isInTuto1);
  EXPECT_FALSE(m->blockCustomersArrives);
  m->ToggleTuto2();
  EXPECT_FALSE(m->isInTuto2);
}

// Five lines, 100 characters with the line breaks: 1.4 s of reveal.
const std::string kFiveLines =
    "Guests sit and order\nWalk to the dish pad\nCarry plates to them\nPick up all the cash\nOpen a new room!";

TEST_F(OnboardManagerTest, TheRevealKeepsItsPaceAtAnyFrameRate) {
  // The limits below are worked out for exactly 100 characters, 100 x 0.014 s = 1.4 s, so an edit
  // of the text has to fail here first.
  ASSERT_EQ(kFiveLines.size(), 100u);
  struct Case {
    const char* rate;
    float dt;
  };
  // A 0.1 s frame spans about seven letters and a 1/7 s frame about ten. A reveal limited to one
  // letter per frame would pass at 60 fps and fall far behind in the other two cases.
  for (const Case c : {Case{"60 fps", kFrame}, Case{"10 fps", 0.1f}, Case{"7 fps", 1.f / 7.f}}) {
    eng::Time::ResetForTests();
    eng::Prefs::Main().OpenInMemory();
    Start([](OnboardManager& o) { o.integrationTuto1 = {kFiveLines}; });
    Seconds(1.f, c.dt);
    // 71 steps of 0.014 s fit in one second; a frame shows the steps it has spanned.
    const size_t afterOneSecond = label->GetText().size();
    // The lower limit allows for one frame's worth of letters not yet shown: at 10 fps 71 - 7.1
    // gives 63, at 7 fps 71 - 10.2 gives 60.
    EXPECT_GE(afterOneSecond, static_cast<size_t>(71 - c.dt / OnboardManager::kLetterSeconds)) << c.rate;
    EXPECT_LE(afterOneSecond, 72u) << c.rate;
    Seconds(0.5f, c.dt);
    EXPECT_EQ(label->GetText(), kFiveLines) << c.rate << ": the whole text within 1.5 s";
  }
}

TEST_F(OnboardManagerTest, ATapWhileTypingStillGoesToTheNextTextAtTenFramesASecond) {
  OnboardManager* m = Start([](OnboardManager& o) { o.integrationTuto1 = {kFiveLines, "Go"}; });
  // 0.3 s is about 21 steps of 0.014 s, so the tap comes well before the hundredth letter.
  Step(3, 0.1f);
  ASSERT_GT(label->GetText().size(), 0u);
  ASSERT_LT(label->GetText().size(), kFiveLines.size());
  m->SkipToNextText();
  EXPECT_EQ(m->currentlyDisplayingText, 1);
  EXPECT_EQ(label->GetText(), "");
  // One 0.1 s frame has room for seven steps, so both letters appear together.
  Step(1, 0.1f);
  EXPECT_EQ(label->GetText(), "Go");
  m->SkipToNextText();
  EXPECT_FALSE(m->isInTuto1);
}

// The onboarding with a headless sound service, to count the typing ticks.
class OnboardTickTest : public OnboardManagerTest {
 protected:
  void SetUp() override {
    // The base fixture comes up first and goes down last; TearDown() shuts the sound down while
    // the rest still stands.
    OnboardManagerTest::SetUp();
    eng::AudioSettings::ResetForTests();
    eng::AudioDef def;
    // With no device pulling samples, sound moves on only when StepAndListen() renders it, which
    // ties the voices to game time and not to the speed of the machine.
    def.openDevice = false;
    ASSERT_TRUE(eng::Audio::Init(def));
  }
  void TearDown() override {
    eng::Audio::Shutdown();
    eng::AudioSettings::ResetForTests();
    OnboardManagerTest::TearDown();
  }
  // Steps one frame and mixes its length of sound; returns the voices the frame started.
  int StepAndListen(float dt) {
    Step(1, dt);
    // Compares with the count taken after the previous mix. Voices that ran out during that mix
    // have already left the count, so the difference is what this frame started.
    const int started = eng::Audio::ActiveVoices() - voicesLeft_;
    // Two interleaved channels. The inner cast rounds down the samples per channel before
    // doubling, so the buffer size stays even and the halved size passed to the mixer is exact.
    std::vector<float> mix(static_cast<size_t>(2 * static_cast<int>(dt * eng::kAudioSampleRate)));
    eng::Audio::RenderMixToBuffer(mix.data(), static_cast<int>(mix.size() / 2));
    voicesLeft_ = eng::Audio::ActiveVoices();
    return started;
  }

 private:
  int voicesLeft_ = 0;
};

TEST_F(OnboardTickTest, TypingTicksAtMostOnceEveryFortyMillisecondsAndStopsWithTheText) {
  struct Case {
    const char* rate;
    float dt;
    int fewest, most;  // ticks over the 1.4 s of typing
  };
  // 1.4 s holds 35 gaps of 40 ms, hence 36 ticks at most. At 60 fps a tick has to wait for the end
  // of a frame, so gaps stretch to about 50 ms and some 28 ticks remain. At 10 fps the frame is
  // longer than the gap and gives one tick, about 14 in all.
  for (const Case c : {Case{"60 fps", kFrame, 20, 36}, Case{"10 fps", 0.1f, 13, 15}}) {
    eng::Time::ResetForTests();
    eng::Prefs::Main().OpenInMemory();
    eng::Audio::StopAll();
    Start([](OnboardManager& o) { o.integrationTuto1 = {kFiveLines}; });
    int ticks = 0;
    // A negative time means no tick yet, so the first one is not measured against a predecessor.
    double lastTick = -1.0;
    // Two seconds of frames, about 0.6 s past the end of the typing, so that a tick after the last
    // letter would be caught.
    for (int frame = 0; frame < static_cast<int>(2.f / c.dt); ++frame) {
      const int started = StepAndListen(c.dt);
      const double now = eng::Time::time();
      ASSERT_LE(started, 1) << c.rate;
      if (started == 0) continue;
      ++ticks;
      if (lastTick >= 0.0) {
        EXPECT_GE(now - lastTick + 1e-6, OnboardManager::kTickSeconds) << c.rate;
      }
      lastTick = now;
      // The last letter appears in the frame that reaches 1.4 s, which can end up to one frame
      // later; the tiny extra absorbs rounding in the summed time.
      EXPECT_LE(now, 1.4 + c.dt + 1e-6) << c.rate << ": no tick once the text is whole";
    }
    EXPECT_GE(ticks, c.fewest) << c.rate;
    EXPECT_LE(ticks, c.most) << c.rate;
  }
}

}  // namespace
}  // namespace guidancetest
