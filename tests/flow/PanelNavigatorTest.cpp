// Keyboard and gamepad on the panels: the front panel's default and back buttons, focus that
// walks the authored order, buttons that rest after a click, the frame around the focused
// button, and whether play has the steering.
#include "flow/PanelNavigator.h"

#include <functional>
#include <string>

#include "FlowTestSupport.h"
#include "flow/PanelKeys.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Image.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

namespace flowtest {
namespace {

using eng::GamepadButton;
using eng::Input;
using eng::Key;

// Two panels on a 540 x 960 screen. "Back" (order 1) has Ok (its default), Blocked (takes
// no pointer), Other and Cancel (its back button), with the focus order Ok, Blocked, Other.
// "Front" (order 5) has Yes. The HUD's Settings button is what backing out in play presses.
class PanelNavigatorTest : public FlowTest {
 protected:
  // Builds the whole scene before each test and leaves both panels for the tests to open. The
  // first frame runs at the end, once the navigator has its fields.
  void SetUp() override {
    FlowTest::SetUp();
    eng::Camera::SetScreenSize(540, 960);
    eng::Engine::AddSystem(&ui);

    back = MakePanel("Back", 1);
    ok = MakeButton(back, "Ok", {0, 200});
    blocked = MakeButton(back, "Blocked", {0, 0});
    // The button stays active and in the focus order, but its image takes no pointer. That alone
    // must make the focus walk pass over it.
    blocked->gameObject().GetComponent<eng::Image>()->raycastTarget = false;
    other = MakeButton(back, "Other", {0, -200});
    cancel = MakeButton(back, "Cancel", {300, 600});
    backKeys = back->gameObject().AddComponent<PanelKeys>();
    backKeys->defaultButton = ok;
    // Cancel is not in the focus order, so the keys reach it only as the back button.
    backKeys->backButton = cancel;
    backKeys->focusOrder = {ok, blocked, other};

    front = MakePanel("Front", 5);
    yes = MakeButton(front, "Yes", {0, 0});
    // Front gets a default button but no back button and no focus order.
    front->gameObject().AddComponent<PanelKeys>()->defaultButton = yes;

    eng::GameObject* hud = MakeCanvasObject("HUD", 0);
    settings = MakeButton(nullptr, "Settings", {400, 800}, hud);

    eng::GameObject* nav = scene.CreateObject("Nav");
    nav->AddComponent<eng::RectTransform>();
    // Order 15 puts the focus frame above both panels (1 and 5) and below the cover of order 20
    // that one test adds.
    nav->AddComponent<eng::Canvas>()->sortingOrder = 15;
    eng::GameObject* frame = scene.CreateObject("Focus", &nav->transform());
    marker = frame->AddComponent<eng::RectTransform>();
    frame->SetActive(false);
    navigator = nav->AddComponent<PanelNavigator>();
    // The flow and playState fields stay unset here. Only the test about the steering assigns
    // them, so in the others the navigator has no state machine to consult.
    navigator->playBackButton = settings;
    navigator->focusMarker = marker;
    navigator->focusPadding = 10.f;
    Frame();
  }
  // The UI system is a member of the fixture, so it has to leave the engine before the fixture is
  // destroyed, or the engine would keep a dangling pointer.
  void TearDown() override {
    eng::Engine::RemoveSystem(&ui);
    FlowTest::TearDown();
  }

  eng::GameObject* MakeCanvasObject(const std::string& name, int order) {
    eng::GameObject* o = scene.CreateObject(name);
    o->AddComponent<eng::RectTransform>();
    o->AddComponent<eng::Canvas>()->sortingOrder = order;
    return o;
  }
  UIBehaviourBase* MakePanel(const std::string& name, int order) {
    return MakeCanvasObject(name, order)->AddComponent<UIBehaviourBase>();
  }
  // A 200 x 100 button at `at` canvas units from the centre of its canvas.
  ButtonHolding* MakeButton(UIBehaviourBase* panel, const std::string& name, glm::vec2 at,
                            eng::GameObject* parent = nullptr) {
    // A button hangs under its panel or, when panel is null, under parent. One of the two must be
    // given, because parent is dereferenced without a check.
    eng::GameObject* o = scene.CreateObject(name, &(panel ? panel->gameObject() : *parent).transform());
    // The object stays inactive while it is put together, so the button becomes active with its
    // rectangle, image and listener in place.
    o->SetActive(false);
    auto* rect = o->AddComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {200, 100};
    o->AddComponent<eng::Image>();
    auto* b = o->AddComponent<ButtonHolding>();
    // Every click adds the button's name and a space, so the string records both the order and the
    // number of clicks: two on Cancel read "Cancel Cancel ".
    b->onClickEvent.AddListener([this, name] { clicks += name + " "; });
    o->SetActive(true);
    return b;
  }

  // One frame with these inputs fed.
  void Frame(const std::function<void()>& feed = {}) {
    // The input frame begins before the feed, and the engine steps after it, so the step sees what
    // was fed for this very frame.
    Input::BeginFrame();
    if (feed) feed();
    Step();
  }
  // A key down for one frame, then up.
  void Tap(Key key) {
    // Press and release need separate frames, because a button held by a key clicks only on the
    // release.
    Frame([key] { Input::FeedKey(key, true); });
    Frame([key] { Input::FeedKey(key, false); });
  }
  void TapPad(GamepadButton button) {
    Frame([button] { Input::FeedGamepadButton(button, true); });
    Frame([button] { Input::FeedGamepadButton(button, false); });
  }
  // Returns the clicks since the last call and empties the log, so each check covers only what
  // happened after the one before.
  std::string TakeClicks() {
    std::string c = clicks;
    clicks.clear();
    return c;
  }

  eng::UiEventSystem ui;
  UIBehaviourBase* back = nullptr;
  UIBehaviourBase* front = nullptr;
  PanelKeys* backKeys = nullptr;
  ButtonHolding *ok = nullptr, *blocked = nullptr, *other = nullptr, *cancel = nullptr, *yes = nullptr,
                *settings = nullptr;
  eng::RectTransform* marker = nullptr;
  PanelNavigator* navigator = nullptr;
  std::string clicks;
};

// Follows a key through press, hold and release, which must act on the button as a finger does:
// down at once, still down a frame later, and one click at the end. Each round closes both panels,
// so the next input starts from the same state.
TEST_F(PanelNavigatorTest, ReturnSpaceAndGamepadAPressTheFrontPanelsDefaultButton) {
  struct Case {
    const char* name;
    std::function<void(bool)> feed;
  };
  const Case cases[] = {
      {"Return", [](bool down) { Input::FeedKey(Key::Return, down); }},
      {"Space", [](bool down) { Input::FeedKey(Key::Space, down); }},
      {"gamepad A", [](bool down) { Input::FeedGamepadButton(GamepadButton::A, down); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    back->Open();
    front->Open();
    Frame();
    EXPECT_EQ(PanelNavigator::FrontPanel(), front);
    Frame([&] { c.feed(true); });
    EXPECT_TRUE(yes->alreadyDown) << "held like a finger on it";
    EXPECT_EQ(TakeClicks(), "") << "the click comes with the release";
    Frame();
    EXPECT_TRUE(yes->alreadyDown);
    Frame([&] { c.feed(false); });
    EXPECT_FALSE(yes->alreadyDown);
    EXPECT_EQ(TakeClicks(), "Yes ");

    // No idle frame follows the close, so the very next key press must already go to the panel
    // behind.
    front->Close();
    Frame([&] { c.feed(true); });
    Frame([&] { c.feed(false); });
    EXPECT_EQ(TakeClicks(), "Ok ") << "the panel behind is in front once the other closes";
    back->Close();
    Frame([&] { c.feed(true); });
    Frame([&] { c.feed(false); });
    EXPECT_EQ(TakeClicks(), "") << "no panel: nothing to press";
  }
}

// Escape and B press the back button of the front panel only. With Front open, the key falls
// through neither to Cancel on the panel behind nor to Settings. Settings is reached once no panel
// is open.
TEST_F(PanelNavigatorTest, EscapeAndGamepadBBackOutOfThePanelOrOpenTheSettingsInPlay) {
  back->Open();
  Frame();
  Tap(Key::Escape);
  TapPad(GamepadButton::B);
  EXPECT_EQ(TakeClicks(), "Cancel Cancel ");
  front->Open();
  Frame();
  Tap(Key::Escape);
  EXPECT_EQ(TakeClicks(), "") << "the front panel has no back button";
  front->Close();
  back->Close();
  Frame();
  Tap(Key::Escape);
  EXPECT_EQ(TakeClicks(), "Settings ");
}

// Blocked is passed over, so the walk has two stops and wraps at both ends. Starting from Ok, each
// forward or backward step lands on the other of the two.
TEST_F(PanelNavigatorTest, FocusWalksTheOrderSkippingButtonsThatTakeNoPointer) {
  back->Open();
  Frame();
  EXPECT_EQ(navigator->focused(), ok);
  struct Step {
    std::function<void()> press;
    ButtonHolding* expected;
  };
  const Step steps[] = {
      {[this] { Tap(Key::Down); }, other},
      {[this] { Tap(Key::S); }, ok},  // wraps
      {[this] { Tap(Key::Up); }, other},
      {[this] { Tap(Key::Tab); }, ok},
      {[this] {
         // Shift goes down in its own frame and stays down through both frames of the tap, so Tab
         // is read as a step backwards.
         Frame([] { Input::FeedKey(Key::LeftShift, true); });
         Tap(Key::Tab);
         Frame([] { Input::FeedKey(Key::LeftShift, false); });
       },
       other},
      {[this] { TapPad(GamepadButton::DPadRight); }, ok},
      // One flick of the stick is one step, however long it is held.
      {[this] {
         Frame([] { Input::FeedGamepadAxis(eng::GamepadAxis::LeftY, -0.9f); });
         Frame();
         Frame();
         Frame([] { Input::FeedGamepadAxis(eng::GamepadAxis::LeftY, 0.f); });
       },
       other},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].press();
    EXPECT_EQ(navigator->focused(), steps[i].expected) << "step " << i;
  }
  // Return now presses the focused button, not the panel's default one.
  Tap(Key::Return);
  EXPECT_EQ(TakeClicks(), "Other ");

  // The panel comes to the front again: focus starts over on its default button.
  back->Close();
  // This frame lets the navigator run with no panel open before Back returns to the front.
  Frame();
  back->Open();
  Frame();
  EXPECT_EQ(navigator->focused(), ok);
}

// The first tap clicks Ok and starts a rest of one second, so the second tap is dropped. The third
// must work again.
TEST_F(PanelNavigatorTest, AButtonRestingAfterAClickIgnoresTheKeysAsItIgnoresTaps) {
  ok->blockRaycastingAfterClick = true;
  ok->blockingDelay = 1.f;
  back->Open();
  Frame();
  Tap(Key::Return);
  Tap(Key::Return);
  EXPECT_EQ(TakeClicks(), "Ok ");
  // 61 frames of 1/60 s come to about 1.02 s, just past the blockingDelay of 1 s.
  Step(61);
  Tap(Key::Return);
  EXPECT_EQ(TakeClicks(), "Ok ");
}

// A sheet over everything (the transition screen) takes taps, and the keys with them.
TEST_F(PanelNavigatorTest, AButtonUnderACoverIgnoresTheKeysAsItIgnoresTaps) {
  back->Open();
  eng::GameObject* cover = MakeCanvasObject("Cover", 20);
  eng::GameObject* sheet = scene.CreateObject("Sheet", &cover->transform());
  auto* rect = sheet->AddComponent<eng::RectTransform>();
  // Anchors at opposite corners with a zero sizeDelta stretch the sheet over its whole canvas, so
  // its image covers Ok and Cancel alike.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  sheet->AddComponent<eng::Image>();
  Frame();
  Tap(Key::Return);
  Tap(Key::Escape);
  EXPECT_EQ(TakeClicks(), "");
  // Hiding the cover is enough to make the keys work again; neither the panel nor its buttons are
  // touched.
  cover->SetActive(false);
  Frame();
  Tap(Key::Return);
  EXPECT_EQ(TakeClicks(), "Ok ");
}

// The frame is a sign that keys are in use: it stays hidden when a panel opens, appears with the
// first key and goes away at a pointer press.
TEST_F(PanelNavigatorTest, TheFrameSurroundsTheFocusedButtonWhileTheKeysAreInUse) {
  back->Open();
  Frame();
  EXPECT_FALSE(marker->gameObject().activeSelf()) << "not before a key is used";
  Tap(Key::Down);
  ASSERT_TRUE(marker->gameObject().activeSelf());
  Frame();
  // Other is 200 x 100 units centred 200 units below the centre; the frame stands 10 units out.
  glm::vec3 c[4];
  marker->GetWorldCorners(c);
  const glm::vec2 lo(c[0]), hi(c[2]);
  const float s = 0.5f;  // pixels per unit at 540 x 960
  // The half width is 100 + 10 = 110 units, or 55 pixels, so x runs from 215 to 325. The half
  // height is 50 + 10 = 60 units around a centre 200 units down, so y runs from 350 to 410.
  EXPECT_NEAR(lo.x, 270.f - 110.f * s, 0.5f);
  EXPECT_NEAR(hi.x, 270.f + 110.f * s, 0.5f);
  EXPECT_NEAR(lo.y, 480.f - (200.f + 60.f) * s, 0.5f);
  EXPECT_NEAR(hi.y, 480.f - (200.f - 60.f) * s, 0.5f);

  // The press is at (10, 10), away from every button, so it is the pointer press itself that hides
  // the frame and not a click on something.
  Frame([] {
    Input::FeedMouseMove(10, 10);
    Input::FeedMouseButton(0, true);
  });
  EXPECT_FALSE(marker->gameObject().activeSelf()) << "a pointer press puts the keys aside";
  Frame([] { Input::FeedMouseButton(0, false); });
}

// Once flow and playState are set, backing out into the settings depends on the current state as
// well as on open panels. Both transitions are manual, so the machine stays in the menu until the
// test moves it.
TEST_F(PanelNavigatorTest, PlayHasTheSteeringOnlyInItsStateAndWithNoPanelOpen) {
  State* menu = MakeState("Menu");
  State* play = MakeState("InGame");
  StateMachineDescription* machine =
      MakeMachine("Flow", menu, {Transition(menu, play, TransitionMode::Manual), Transition(play, menu, TransitionMode::Manual)});
  eng::GameObject* flowObject = Prepared("Flow");
  auto* runner = flowObject->AddComponent<StateMachineManager>();
  runner->description = machine;
  flowObject->SetActive(true);
  navigator->flow = runner;
  navigator->playState = play;
  // The state machine's runner is created on its first frame, so this frame has to come before
  // runner->Runner() is used below.
  Frame();
  EXPECT_FALSE(PanelNavigator::PlayHasControls()) << "in the menu";
  Tap(Key::Escape);
  EXPECT_EQ(TakeClicks(), "") << "no backing out of the menu into the settings";

  runner->Runner()->StartTransition(play);
  Frame();
  EXPECT_TRUE(PanelNavigator::PlayHasControls());
  back->Open();
  // No frame runs between opening, closing and these checks, so the answer must come from the
  // panels' present state and not from one cached during the last frame.
  EXPECT_FALSE(PanelNavigator::PlayHasControls()) << "a panel is open";
  back->Close();
  EXPECT_TRUE(PanelNavigator::PlayHasControls()) << "closing counts at once, fade-out or not";
}

}  // namespace
}  // namespace flowtest
