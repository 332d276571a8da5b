// UI event dispatch: press, release, click, enter and exit, drags with a threshold, scroll,
// the topmost hit, canvas groups, bubbling, pointers per finger, a press and a move in one
// frame, and presses from the keys.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/ProcessReset.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiEventSystem.h"

namespace {

using Log = std::vector<std::string>;

// Feeds made-up mouse, finger and key input to a UiEventSystem and compares the notifications it
// sends, in order, with an expected list. The fixture builds elements whose recorders all append
// to one shared log. The frame helpers feed input between Input::BeginFrame and Engine::Step, so
// the resulting notifications are in the log when a helper returns; key presses skip this and call
// the event system directly. A press stays down across frames until it is released or cancelled.
// The scroll handler declared here keeps its own totals and does not write to the log.
class ScrollRecorder : public eng::Component, public eng::IScrollHandler {
 public:
  glm::vec2 total{0.f};
  int calls = 0;
  void OnScroll(eng::PointerEventData& e) override {
    total += e.scrollDelta;
    ++calls;
  }
};

// At 1080 x 1920 canvas units are pixels. "A" covers x 440..640, y 910..1010 (the centre),
// "B" the same size 300 pixels higher.
class UiEvents : public ::testing::Test {
 protected:
  static constexpr glm::vec2 kA{540, 960};
  static constexpr glm::vec2 kB{540, 1260};
  static constexpr glm::vec2 kEmpty{100, 100};

  // The reset comes before the scene and the event system are handed to the engine, so that both
  // are set up on a fresh state. The canvas is made last, once the scene is active and the screen
  // size is known.
  void SetUp() override {
    eng::ProcessReset::Run();
    uitest::SetScreen(1080, 1920);
    eng::Scene::SetActive(&scene);
    eng::Engine::AddSystem(&ui);
    canvas = uitest::MakeCanvas(scene, "Canvas");
  }
  // The engine was given the address of ui, a member that dies with the fixture, so the reset has
  // to run here. The scene is cleared while the log its recorders point to still exists.
  void TearDown() override {
    scene.Clear();
    eng::ProcessReset::Run();
    uitest::SetScreen(540, 960);
  }

  // Runs one frame of 1/60 second. The feed must come after BeginFrame and before Step for this
  // frame to handle its input; without a feed the frame passes with nothing new.
  void Frame(const std::function<void()>& feed = {}) {
    eng::Input::BeginFrame();
    if (feed) feed();
    eng::Engine::Step(scene, 1.f / 60.f, false);
  }
  // The move is fed before the button, so the press lands at p and not where the mouse was last.
  void Press(glm::vec2 p) {
    Frame([p] {
      eng::Input::FeedMouseMove(p.x, p.y);
      eng::Input::FeedMouseButton(0, true);
    });
  }
  void MoveTo(glm::vec2 p) {
    Frame([p] { eng::Input::FeedMouseMove(p.x, p.y); });
  }
  // Takes no position: the button comes up wherever the last move left the pointer, so call MoveTo
  // first to release elsewhere.
  void Release() {
    Frame([] { eng::Input::FeedMouseButton(0, false); });
  }

  template <class R = uitest::ButtonRecorder>
  R* Element(const std::string& name, glm::vec2 centre, eng::GameObject* parent = nullptr) {
    // Turns a screen point into an offset from the middle of the canvas: kB (540, 1260) becomes
    // (0, 300). This holds only at 1080 x 1920, and under another parent only if that parent is
    // centred on the screen too.
    eng::RectTransform* rt = uitest::MakeImage(scene, parent ? parent : canvas, name,
                                               {.anchoredPosition = centre - glm::vec2(540, 960), .sizeDelta = {200, 100}});
    R* r = rt->gameObject().AddComponent<R>();
    r->log = &log;
    return r;
  }

  eng::Scene scene{"events"};
  eng::UiEventSystem ui;
  // The default parent in Element. A test that clears the scene has to make a new canvas and store
  // it here before adding elements.
  eng::GameObject* canvas = nullptr;
  Log log;
};

TEST_F(UiEvents, PressAndReleaseOnOneObjectClick) {
  Element("A", kA);
  Press(kA);
  EXPECT_EQ(log, (Log{"A:enter", "A:down"}));
  MoveTo(kA + glm::vec2(3, 0));
  Release();
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:up", "A:click", "A:exit"})) << "a touch leaves when it lifts";
}

TEST_F(UiEvents, ReleaseElsewhereGoesToThePressedObjectWithoutClick) {
  Element("A", kA);
  Element("B", kB);
  Press(kA);
  MoveTo(kB);
  Release();
  // The up goes to A because A took the press, although the pointer is over B by then. The last
  // exit is B's, the element the finger lifts from.
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));
}

TEST_F(UiEvents, LeavingAndComingBackStillClicks) {
  uitest::ButtonRecorder* a = Element("A", kA);
  Press(kA);
  MoveTo(kEmpty);
  // The click depends on what is under the pointer at the release, not on the path it took there.
  MoveTo(kA);
  Release();
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:exit", "A:enter", "A:up", "A:click", "A:exit"}));
  EXPECT_EQ(a->clicks, 1);
}

TEST_F(UiEvents, DragsBeginPastTheThreshold) {
  auto* d = Element<uitest::Recorder>("D", kA);
  Press(kA);
  MoveTo(kA + glm::vec2(5, 0));
  EXPECT_EQ(log, (Log{"D:enter", "D:down"})) << "5 pixels is below the threshold";
  // 12 pixels from the press is past the threshold, and the frame that crosses it sends both
  // beginDrag and the first drag.
  MoveTo(kA + glm::vec2(12, 0));
  EXPECT_EQ(log, (Log{"D:enter", "D:down", "D:beginDrag", "D:drag"}));
  MoveTo(kA + glm::vec2(20, 4));
  EXPECT_TRUE(d->last.dragging);
  // The delta counts from the previous frame's position, (20, 4) - (12, 0) = (8, 4), while
  // pressPosition stays at the point where the press began.
  EXPECT_EQ(d->last.delta, glm::vec2(8, 4));
  EXPECT_EQ(d->last.pressPosition, kA);
  MoveTo(kA + glm::vec2(20, 4));
  EXPECT_EQ(log.size(), 5u) << "no drag notification while the pointer rests";
  Release();
  // A drag does not cancel the click here: the pointer is still over D when it lifts, so the click
  // comes between up and endDrag.
  EXPECT_EQ(log, (Log{"D:enter", "D:down", "D:beginDrag", "D:drag", "D:drag", "D:up", "D:click", "D:endDrag", "D:exit"}));
}

TEST_F(UiEvents, ScrollReachesTheFirstScrollHandlerUpTheTree) {
  eng::RectTransform* list = uitest::MakeElement(scene, canvas, "List", {.sizeDelta = {600, 600}});
  auto* scroll = list->gameObject().AddComponent<ScrollRecorder>();
  // Row has no scroll handler and List has no graphic of its own, so the wheel hits Row and has to
  // climb to its parent.
  Element("Row", kA, &list->gameObject());
  Frame([] {
    eng::Input::FeedMouseMove(kA.x, kA.y);
    eng::Input::FeedWheel(0, 2);
  });
  EXPECT_EQ(scroll->calls, 1);
  EXPECT_EQ(scroll->total, glm::vec2(0, 2));
  // List covers x 240..840 and y 660..1260, so (100, 100) lies outside it.
  Frame([] {
    eng::Input::FeedMouseMove(kEmpty.x, kEmpty.y);
    eng::Input::FeedWheel(0, 1);
  });
  EXPECT_EQ(scroll->calls, 1) << "the wheel over nothing scrolls nothing";
  EXPECT_TRUE(log.empty()) << "hovering the mouse without a press sends no touch notifications";
}

TEST_F(UiEvents, TheTopmostTargetTakesThePress) {
  struct Case {
    const char* name;
    bool frontBlocks, frontIsTarget, higherCanvasOnTop;
    const char* expected;
  };
  const Case cases[] = {
      {"later sibling is on top", true, true, false, "Front:down"},
      {"group that does not block", false, true, false, "Back:down"},
      {"image that is not a target", true, false, false, "Back:down"},
      {"canvas with a higher order", true, true, true, "Top:down"},
  };
  for (const Case& c : cases) {
    scene.Clear();
    log.clear();
    // Made before the other canvas, so tree order would put it underneath; its sorting order of 1
    // against 0 is what brings it to the top.
    if (c.higherCanvasOnTop) Element("Top", kA, uitest::MakeCanvas(scene, "TopCanvas", 1));  // first in the tree
    canvas = uitest::MakeCanvas(scene, "Canvas");
    Element("Back", kA);
    auto* front = Element("Front", kA);
    if (!c.frontBlocks) front->gameObject().AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    front->gameObject().GetComponent<eng::Image>()->raycastTarget = c.frontIsTarget;
    Press(kA);
    // The two entries are an enter and a down, so the press is at index 1. The assertion stops the
    // test before a shorter log is indexed.
    ASSERT_EQ(log.size(), 2u) << c.name;
    EXPECT_EQ(log[1], c.expected) << c.name;
    // Lets go of the button, so that the next case starts with a new press.
    Release();
  }
}

TEST_F(UiEvents, PressesBubbleToTheFirstHandlerAndEnterReachesEveryObject) {
  uitest::ButtonRecorder* button = Element("Button", kA);
  // The icon lies over the middle of the button and takes the hit, but it has no handlers, so the
  // press climbs to the button.
  uitest::MakeImage(scene, &button->gameObject(), "Icon", {.sizeDelta = {50, 50}});
  Press(kA);
  Release();
  EXPECT_EQ(log, (Log{"Button:enter", "Button:down", "Button:up", "Button:click", "Button:exit"}));
}

TEST_F(UiEvents, GroupsThatAreNotInteractableCatchThePointerButSendNothing) {
  Element("Under", kA);
  auto* over = Element("Over", kA);
  // Blocking is left as it was, so the group still stops the pointer from reaching Under. That is
  // why the log stays empty while the pointer counts as over the UI.
  over->gameObject().AddComponent<eng::CanvasGroup>()->interactable = false;
  Press(kA);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(ui.IsPointerOverGameObject(0));
  Release();
  over->gameObject().SetActive(false);
  Press(kA);
  EXPECT_EQ(log, (Log{"Under:enter", "Under:down"})) << "an inactive element is not hit";
}

TEST_F(UiEvents, PointerOverUiIsPerFinger) {
  Element("A", kA);
  // The finger ids 501 and 502 are answered for below as pointers 0 and 1, in the order they came
  // down.
  Frame([] {
    eng::Input::FeedFinger(501, eng::TouchPhase::Began, kA.x, kA.y);
    eng::Input::FeedFinger(502, eng::TouchPhase::Began, kEmpty.x, kEmpty.y);
  });
  EXPECT_TRUE(ui.IsPointerOverGameObject(0));
  EXPECT_FALSE(ui.IsPointerOverGameObject(1));
  EXPECT_EQ(eng::UiEventSystem::Current(), &ui);

  // A second finger on the same button presses it again; each release is its own.
  Frame([] { eng::Input::FeedFinger(502, eng::TouchPhase::Moved, kA.x, kA.y); });
  // x = 550 is still inside A's 440..640, so this finger presses a button that the first one
  // already holds.
  Frame([] { eng::Input::FeedFinger(503, eng::TouchPhase::Began, kA.x + 10, kA.y); });
  // Up, click and exit come once, for the finger that lifts; the two others stay on the button.
  Frame([] { eng::Input::FeedFinger(501, eng::TouchPhase::Ended, kA.x, kA.y); });
  // Finger 1 enters when it slides onto the button; finger 2 enters and presses.
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:enter", "A:enter", "A:down", "A:up", "A:click", "A:exit"}));
}

TEST_F(UiEvents, ACanceledTouchReleasesWithoutClick) {
  Element("A", kA);
  Press(kA);
  // The pointer is still over A at this point, so it is the cancel, not leaving the element, that
  // keeps the click away.
  Frame([] { eng::Input::CancelAll(); });
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:up", "A:exit"}));
  Frame();
  EXPECT_FALSE(ui.IsPointerOverGameObject(0) && eng::Input::touchCount() > 0);
}

// A finger that comes down and moves within one frame: the press lands where it came down
// and the move is handled in the same frame, for the mouse and for a touch alike.
TEST_F(UiEvents, APressAndAMoveInOneFrameKeepBothPoints) {
  struct Case {
    const char* name;
    std::function<void(glm::vec2, glm::vec2)> downAndMove;
    std::function<void(glm::vec2)> up;
  };
  const Case cases[] = {
      {"mouse",
       [](glm::vec2 a, glm::vec2 b) {
         eng::Input::FeedMouseMove(a.x, a.y);
         eng::Input::FeedMouseButton(0, true);
         eng::Input::FeedMouseMove(b.x, b.y);
       },
       [](glm::vec2) { eng::Input::FeedMouseButton(0, false); }},
      {"finger",
       [](glm::vec2 a, glm::vec2 b) {
         eng::Input::FeedFinger(601, eng::TouchPhase::Began, a.x, a.y);
         eng::Input::FeedFinger(601, eng::TouchPhase::Moved, b.x, b.y);
       },
       [](glm::vec2 p) { eng::Input::FeedFinger(601, eng::TouchPhase::Ended, p.x, p.y); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.Clear();
    // The first case leaves the mouse over B, so the input is reset before the finger case begins.
    eng::Input::ResetForTests();
    log.clear();
    canvas = uitest::MakeCanvas(scene, "Canvas");
    Element("A", kA);
    Element("B", kB);
    // D is centred on (200, 150) and covers x 100..300, y 100..200, clear of A and B.
    auto* d = Element<uitest::Recorder>("D", kEmpty + glm::vec2(100, 50));

    // Down on A, over B by the end of the frame: A takes the press, then the pointer leaves it.
    Frame([&] { c.downAndMove(kA, kB); });
    EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:exit", "B:enter"}));
    Frame([&] { c.up(kB); });
    EXPECT_EQ(log.back(), "B:exit") << "released over B: no click for A";
    Frame();

    // A drag handler with the threshold: 40 pixels in the press frame already drag.
    log.clear();
    const glm::vec2 start = kEmpty + glm::vec2(100, 50);
    // The move ends at (200, 190), still inside D, so no exit is expected. The 40 pixels count
    // from the landing point, which makes the delta (0, 40) although this is the first frame of
    // the press.
    Frame([&] { c.downAndMove(start, start + glm::vec2(0, 40)); });
    EXPECT_EQ(log, (Log{"D:enter", "D:down", "D:beginDrag", "D:drag"}));
    EXPECT_EQ(d->last.pressPosition, start);
    EXPECT_EQ(d->last.position, start + glm::vec2(0, 40));
    EXPECT_EQ(d->last.delta, glm::vec2(0, 40));
  }
}

// Keys press a button through the same handlers as a tap: press now, release and click
// when the key comes up, bubbling from an element without handlers to its button.
TEST_F(UiEvents, KeyPressesReachTheSameHandlersAsATap) {
  uitest::ButtonRecorder* a = Element("A", kA);
  eng::RectTransform* icon = uitest::MakeImage(scene, &a->gameObject(), "Icon", {.sizeDelta = {50, 50}});
  auto* b = Element<uitest::Recorder>("B", kB);
  Frame();  // lay out

  // No enter is logged, since keys have no pointer that moves onto the element. The press climbs
  // from the icon, and keysPressed names the object that handled it, not the icon.
  ui.KeysPress(&icon->gameObject());
  EXPECT_EQ(log, (Log{"A:down"}));
  EXPECT_EQ(ui.keysPressed(), &a->gameObject());
  ui.KeysRelease();
  EXPECT_EQ(log, (Log{"A:down", "A:up", "A:click"}));
  EXPECT_EQ(ui.keysPressed(), nullptr);

  log.clear();
  ui.KeysPress(&a->gameObject());
  ui.KeysPress(&b->gameObject());
  EXPECT_EQ(log, (Log{"A:down", "A:up", "B:down"})) << "a new key press lets go of the old one without a click";
  EXPECT_EQ(b->last.pointerId, eng::UiEventSystem::kKeysPointerId);
  EXPECT_NEAR(glm::distance(b->last.position, kB), 0.f, 1e-3f) << "at the centre of the element";
  // Passing false lets go without a click: B logs its up and nothing more.
  ui.KeysRelease(false);
  EXPECT_EQ(log, (Log{"A:down", "A:up", "B:down", "B:up"}));

  log.clear();
  // Nothing is held at this point, and neither press below takes hold, so the last release has
  // nothing to let go of either.
  ui.KeysRelease();
  a->gameObject().SetActive(false);
  ui.KeysPress(&a->gameObject());
  ui.KeysPress(nullptr);
  ui.KeysRelease();
  EXPECT_TRUE(log.empty()) << "nothing held, an inactive object and null press nothing";
}

}  // namespace
