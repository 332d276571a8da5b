// The hold-to-act button: press, release, exit and click reports, its scale animations, the
// scroll-view hand-over and the after-release block.
#include "flow/ButtonHolding.h"

#include <functional>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "flow/ButtonAnimations.h"
#include "flow/ButtonScrollRelay.h"
#include "platform/Image.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/audio/Audio.h"
#include "platform/audio/EffectSynth.h"
#include "platform/ui/UiEventHandlers.h"

namespace flowtest {
namespace {

// `Seconds` converts a duration into frames with this length.
constexpr float kFrame = 1.f / 60.f;

// A parent that takes drags, as a scroll view does.
class DragSink : public eng::Component,
                 public eng::IInitializePotentialDragHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
 public:
  // Keeps the notifications in the order they arrive, so a test can check order and number
  // together.
  std::vector<std::string> seen;
  void OnInitializePotentialDrag(eng::PointerEventData&) override { seen.push_back("init"); }
  void OnBeginDrag(eng::PointerEventData&) override { seen.push_back("begin"); }
  void OnDrag(eng::PointerEventData&) override { seen.push_back("drag"); }
  void OnEndDrag(eng::PointerEventData&) override { seen.push_back("end"); }
};

eng::PointerEventData At(float x, float y) {
  eng::PointerEventData e;
  e.position = {x, y};
  return e;
}

class ButtonHoldingTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    anims = eng::AssetLibrary::Create<ButtonAnimations>("Buttons");
  }

  // A button with an image at rest scale 2, under `parent` when given; `setup` sets its
  // fields before its hooks run.
  ButtonHolding* MakeButton(const std::function<void(ButtonHolding&)>& setup = {}, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = scene.CreateObjectForBuild("Button", parent ? &parent->transform() : nullptr);
    // With a rest scale other than 1, a press to 2.2 shows that the strength multiplies the rest
    // scale and does not replace it.
    o->transform().SetLocalScale(glm::vec3(2.f));
    image = o->AddComponent<eng::Image>();
    auto* b = o->AddComponent<ButtonHolding>();
    b->data = anims;
    // Runs after `data` is assigned, so a setup may also take the settings away again.
    if (setup) setup(*b);
    // The counters belong to the fixture, not to the button, so they add up over each button that
    // a test makes.
    b->onDownEvent.AddListener([this] { ++downs; });
    b->onUpEvent.AddListener([this] { ++ups; });
    b->onClickEvent.AddListener([this] { ++clicks; });
    scene.FinishBuild(*o);
    button = b;
    return b;
  }
  float ScaleX() const { return button->transform().localScale().x; }
  // Calls the handler directly, with no hit test in between. A switched-off `raycastTarget`
  // therefore does not stop these calls, and tests check that flag on its own.
  void Press(float x = 100.f, float y = 100.f) {
    auto e = At(x, y);
    button->OnPointerDown(e);
  }
  void Release(float x = 100.f, float y = 100.f) {
    auto e = At(x, y);
    button->OnPointerUp(e);
  }
  void Click() {
    auto e = At(100.f, 100.f);
    button->OnPointerClick(e);
  }
  // Adds half a frame before cutting, so a quotient slightly under a whole number does not lose a
  // frame.
  void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }

  ButtonAnimations* anims = nullptr;
  ButtonHolding* button = nullptr;
  eng::Image* image = nullptr;
  int downs = 0, ups = 0, clicks = 0;
};

TEST_F(ButtonHoldingTest, PressSwellsAndReleaseReturnsThenThePulseWaitsItsInterval) {
  MakeButton();
  Press();
  EXPECT_EQ(downs, 1);
  // Halfway through the press the scale lies strictly between rest and target, which shows an
  // animation and not a jump.
  Seconds(0.05f);
  EXPECT_GT(ScaleX(), 2.f);
  EXPECT_LT(ScaleX(), 2.2f);
  Seconds(0.06f);
  EXPECT_FLOAT_EQ(ScaleX(), 2.2f);
  Release();
  Click();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
  Seconds(0.12f);
  EXPECT_FLOAT_EQ(ScaleX(), 2.f) << "back at rest";
  // About 0.97 s since the release, just short of the interval. The next 0.4 s go past it.
  Seconds(0.85f);
  EXPECT_FLOAT_EQ(ScaleX(), 2.f) << "the pulse waits its 1 s interval";
  Seconds(0.4f);
  // Checks just that the scale has left its rest value, not in which direction or how far.
  EXPECT_NE(ScaleX(), 2.f) << "the pulse runs";
}

TEST_F(ButtonHoldingTest, TheScaleWaySetsWhereAPressGoes) {
  struct Case {
    ScaleWay way;
    float strength;
    float pressed;
  };
  // Increase multiplies and Decrease divides: from a rest scale of 2, strength 1.1 gives 2.2 or
  // about 1.82, and strength 2 halves it to 1.
  for (const Case& c : {Case{ScaleWay::Increase, 1.1f, 2.2f}, Case{ScaleWay::Decrease, 1.1f, 2.f / 1.1f},
                        Case{ScaleWay::Decrease, 2.f, 1.f}}) {
    // The settings asset is shared by the cases, so it is changed before each new button is built.
    anims->scaleWay = c.way;
    anims->animStrength = c.strength;
    MakeButton();
    Press();
    Seconds(0.2f);
    EXPECT_NEAR(ScaleX(), c.pressed, 1e-5f) << "strength " << c.strength;
    scene.Clear();
  }
}

TEST_F(ButtonHoldingTest, ASecondPressWhileHeldReportsButKeepsThePressAnimation) {
  MakeButton();
  Press();
  Seconds(0.05f);
  // A copy of the handle; finding the same one after the second press proves that no new animation
  // replaced it.
  const eng::Tween pressAnim = button->currentTween;
  Press(120.f, 100.f);
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(button->currentTween, pressAnim);
  EXPECT_TRUE(button->alreadyDown);
}

TEST_F(ButtonHoldingTest, LeavingWhileHeldReleasesOnceAndTheLaterReleaseDoesNothing) {
  MakeButton();
  Press();
  auto e = At(300.f, 100.f);
  button->OnPointerExit(e);
  // Leaving counts as the release and clears `alreadyDown`. The real release and a second exit
  // then find nothing held, so the count stays at 1.
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(button->alreadyDown);
  Release(300.f, 100.f);
  button->OnPointerExit(e);
  EXPECT_EQ(ups, 1);
}

TEST_F(ButtonHoldingTest, DisablingMidPressResetsTheScaleWithoutARelease) {
  MakeButton();
  Press();
  Seconds(0.05f);
  button->gameObject().SetActive(false);
  // No frame runs after the disabling, so the scale is restored in that call. A tween left halfway
  // would otherwise become the size at the next showing.
  EXPECT_FLOAT_EQ(ScaleX(), 2.f);
  EXPECT_FALSE(button->alreadyDown);
  // Hiding a held button is not a release: listeners waiting for one get no report.
  EXPECT_EQ(ups, 0);
}

TEST_F(ButtonHoldingTest, WithoutSettingsTheButtonReportsButNeverScales) {
  MakeButton([](ButtonHolding& b) { b.data = nullptr; });
  Press();
  Seconds(0.5f);
  Release();
  Click();
  // Three seconds are well past the 1 s pulse interval used with settings, so a pulse would have
  // shown itself.
  Seconds(3.f);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(ScaleX(), 2.f);
}

TEST_F(ButtonHoldingTest, AfterAReleaseTheBlockKeepsTheImageOutOfPointerHitsForItsDelay) {
  MakeButton([](ButtonHolding& b) { b.blockRaycastingAfterClick = true; });
  Press();
  Release();
  // The block starts with the release itself, not a frame later, so a quick second tap finds it in
  // place.
  EXPECT_FALSE(image->raycastTarget);
  Seconds(0.95f);
  EXPECT_FALSE(image->raycastTarget) << "a second tap within 1 s does not reach the button";
  Seconds(0.1f);
  EXPECT_TRUE(image->raycastTarget);
}

TEST_F(ButtonHoldingTest, AButtonHiddenDuringItsBlockCatchesThePointerWhenShownAgain) {
  MakeButton([](ButtonHolding& b) { b.blockRaycastingAfterClick = true; });
  Press();
  Release();
  button->gameObject().SetActive(false);  // its routines stop here
  // The routine that would have switched the image back on ended with the hiding. Showing the
  // button has to do it instead, or it could not be pressed any more.
  button->gameObject().SetActive(true);
  EXPECT_TRUE(image->raycastTarget);
}

class ScrollButtonTest : public ButtonHoldingTest {
 protected:
  void SetUp() override {
    ButtonHoldingTest::SetUp();
    view = scene.CreateObject("ScrollView");
    sink = view->AddComponent<DragSink>();
    MakeButton([](ButtonHolding& b) { b.onScrollRect = true; }, view);
    // The test does not add the relay: it is on the button because `onScrollRect` was set before
    // its hooks ran.
    relay = button->gameObject().GetComponent<ButtonScrollRelay>();
    ASSERT_NE(relay, nullptr);
  }
  // The pointer of the press moves to (x, y): a drag notification, then a frame.
  void DragTo(float x, float y) {
    auto e = At(x, y);
    relay->OnDrag(e);
    Step();
  }

  eng::GameObject* view = nullptr;
  DragSink* sink = nullptr;
  ButtonScrollRelay* relay = nullptr;
};

TEST_F(ScrollButtonTest, DragsGoOnToTheScrollViewAbove) {
  Press();
  auto e = At(100.f, 100.f);
  relay->OnInitializePotentialDrag(e);
  relay->OnBeginDrag(e);
  relay->OnDrag(e);
  relay->OnEndDrag(e);
  // The relay sits on the button and would otherwise swallow these events, leaving the view above
  // unable to scroll when a drag starts on a button.
  EXPECT_EQ(sink->seen, (std::vector<std::string>{"init", "begin", "drag", "end"}));
}

TEST_F(ScrollButtonTest, MovingPastFiftyPixelsHandsThePressToTheScrollView) {
  Press(100.f, 100.f);
  Step();
  // 40 pixels from the press, within the limit. The next move makes it 51 and hands the press
  // over.
  DragTo(100.f, 140.f);
  EXPECT_TRUE(button->alreadyDown);
  DragTo(100.f, 151.f);
  EXPECT_FALSE(button->alreadyDown);
  // The hand-over itself reports the release, so the finger lifting later must not report a second
  // one.
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(image->raycastTarget) << "the scroll view keeps the drag";
  DragTo(100.f, 250.f);
  // The release gives no report here but still has a task: it makes the image catch the pointer
  // again. The click that follows it is dropped.
  Release(100.f, 250.f);
  Click();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0) << "a press that became a scroll is no click";
  EXPECT_TRUE(image->raycastTarget) << "the button can be pressed again once the finger is up";
  Press();
  EXPECT_EQ(downs, 2);
  EXPECT_TRUE(button->alreadyDown);
}

TEST_F(ScrollButtonTest, ReleasingAfterAShortDragIsAnOrdinaryRelease) {
  Press(100.f, 100.f);
  Step();
  DragTo(130.f, 100.f);
  Release(130.f, 100.f);
  Click();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
  // 200 pixels from the press, far beyond the limit. A watch still running would report a second
  // release and switch the image off.
  DragTo(300.f, 100.f);  // the watch has ended with the release
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(image->raycastTarget);
}

// Buttons with a headless sound service, to hear what a press and a click play.
class ButtonSoundTest : public ScrollButtonTest {
 protected:
  void SetUp() override {
    ScrollButtonTest::SetUp();
    eng::AudioSettings::ResetForTests();
    eng::AudioDef def;
    // Without a device nothing pulls samples on its own, so a test decides when the mix advances
    // by rendering it.
    def.openDevice = false;
    ASSERT_TRUE(eng::Audio::Init(def));
  }
  // The sound service goes down before the scene it served, and its settings are reset so that no
  // later test inherits them.
  void TearDown() override {
    eng::Audio::Shutdown();
    eng::AudioSettings::ResetForTests();
    ScrollButtonTest::TearDown();
  }
  // True when exactly the tap sound is playing from its start; stops it.
  static bool HearsOneTap() {
    // Synthesizes the expected samples anew and compares them one by one, so a different sound, a
    // late start or a changed volume would all be noticed.
    const std::vector<float> tap = eng::SynthesizeEffect(eng::SoundId::ButtonTap, eng::kAudioSampleRate);
    const int frames = static_cast<int>(tap.size());
    // Counted before rendering, because the render covers the whole length of the tap and may end
    // the voice.
    const int voices = eng::Audio::ActiveVoices();
    std::vector<float> mix(static_cast<std::size_t>(2 * frames));
    eng::Audio::RenderMixToBuffer(mix.data(), frames);
    // Comes before the checks, so the voices are stopped whatever the result and the next question
    // starts from silence.
    eng::Audio::StopAll();
    if (voices != 1) return false;
    // The mix holds two interleaved channels, so sample i of the tap is compared with entry 2 x i,
    // the first channel.
    for (int i = 0; i < frames; ++i)
      if (mix[static_cast<std::size_t>(2 * i)] != tap[static_cast<std::size_t>(i)]) return false;
    return true;
  }
};

TEST_F(ButtonSoundTest, AClickTapsAndAPressAloneOrAScrollDoesNot) {
  Press();
  Release();
  EXPECT_EQ(eng::Audio::ActiveVoices(), 0) << "press and release are silent";
  Click();
  EXPECT_TRUE(HearsOneTap());

  // A press that the scroll view took is no click, and no tap.
  Press(100.f, 100.f);
  Step();
  DragTo(100.f, 200.f);
  Release(100.f, 200.f);
  Click();
  // Still the one click from before: neither the count nor the sound may react to a press that
  // became a scroll.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(eng::Audio::ActiveVoices(), 0);

  // A click that hides its own button (a close button) still taps.
  button->onClickEvent.AddListener([this] { button->gameObject().SetActive(false); });
  Press();
  Release();
  Click();
  EXPECT_EQ(clicks, 2);
  // The object is already inactive when the click returns, so the tap must not depend on the
  // button staying shown.
  EXPECT_TRUE(HearsOneTap());
}

}  // namespace
}  // namespace flowtest
