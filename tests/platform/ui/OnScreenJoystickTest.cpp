// The on-screen joystick's contract: deflection over half size times canvas scale, dead
// zone, clamping, handle placement, release, setup, anchored positions, a flick within one
// frame, and steering keys (held back when the game says so).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UiTestSupport.h"
#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/UiEventSystem.h"

namespace {

// At 540 x 960 the canvas scale is 0.5. The joystick's touch area covers the screen; its
// 200 x 200 background sits 400 units below the centre, so its centre is at pixel
// (270, 280) and its half size is 100 units = 50 pixels.
class Joystick : public ::testing::Test {
 protected:
  static constexpr glm::vec2 kCentre{270, 280};

  void SetUp() override {
    eng::ProcessReset::Run();
    uitest::SetScreen(540, 960);
    eng::Scene::SetActive(&scene);
    eng::GameObject* canvas = uitest::MakeCanvas(scene, "Canvas");
    area = uitest::MakeImage(scene, canvas, "Joystick", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    background = uitest::MakeElement(scene, &area->gameObject(), "Background",
                                     {.anchoredPosition = {0, -400}, .sizeDelta = {200, 200}, .pivot = {0.2f, 0.7f}});
    handle = uitest::MakeElement(scene, &background->gameObject(), "Handle",
                                 {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = {7, 7}, .sizeDelta = {80, 80}, .pivot = {0, 0}});
    joystick = area->gameObject().AddComponent<eng::OnScreenJoystick>();
    joystick->background = background;
    joystick->handle = handle;
  }
  void TearDown() override {
    scene.Clear();
    eng::ProcessReset::Run();
  }
  void Frame(const std::function<void()>& feed = {}) {
    eng::Input::BeginFrame();
    if (feed) feed();
    eng::Engine::Step(scene, 1.f / 60.f, false);
  }
  static eng::PointerEventData At(glm::vec2 p) {
    eng::PointerEventData e;
    e.position = p;
    return e;
  }

  eng::Scene scene{"joystick"};
  eng::RectTransform* area = nullptr;
  eng::RectTransform* background = nullptr;
  eng::RectTransform* handle = nullptr;
  eng::OnScreenJoystick* joystick = nullptr;
};

TEST_F(Joystick, FirstFrameSetupCentresAndMakesSettingsNonNegative) {
  joystick->handleRange = -2.f;
  joystick->deadZone = -0.3f;
  Frame();
  EXPECT_FLOAT_EQ(joystick->handleRange, 2.f);
  EXPECT_FLOAT_EQ(joystick->deadZone, 0.3f);
  EXPECT_EQ(background->pivot, glm::vec2(0.5f));
  EXPECT_EQ(handle->pivot, glm::vec2(0.5f));
  EXPECT_EQ(handle->anchorMin, glm::vec2(0.5f));
  EXPECT_EQ(handle->anchorMax, glm::vec2(0.5f));
  EXPECT_EQ(handle->anchoredPosition, glm::vec2(0.f));
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
}

TEST_F(Joystick, DeflectionDeadZoneClampAndHandle) {
  Frame();
  struct Case {
    glm::vec2 offset;  // pixels from the background's centre
    float deadZone, handleRange;
    glm::vec2 input, handlePosition;
  };
  const Case cases[] = {
      {{25, 0}, 0.f, 1.f, {0.5f, 0}, {50, 0}},
      {{0, -25}, 0.f, 1.f, {0, -0.5f}, {0, -50}},
      {{4, 0}, 0.1f, 1.f, {0, 0}, {0, 0}},         // inside the dead zone
      {{5, 0}, 0.1f, 1.f, {0, 0}, {0, 0}},         // on it: not greater, still zero
      {{6, 0}, 0.1f, 1.f, {0.12f, 0}, {12, 0}},    // just past it: not rescaled
      {{100, 0}, 0.f, 1.f, {1, 0}, {100, 0}},      // clamped to length 1
      {{30, 40}, 0.f, 1.f, {0.6f, 0.8f}, {60, 80}},
      {{60, 80}, 0.f, 0.5f, {0.6f, 0.8f}, {30, 40}},  // handle range shortens the handle's travel
  };
  for (const Case& c : cases) {
    joystick->deadZone = c.deadZone;
    joystick->handleRange = c.handleRange;
    eng::PointerEventData e = At(kCentre + c.offset);
    joystick->OnPointerDown(e);
    const std::string what = "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
    EXPECT_NEAR(joystick->Direction().x, c.input.x, 1e-4f) << what;
    EXPECT_NEAR(joystick->Direction().y, c.input.y, 1e-4f) << what;
    EXPECT_FLOAT_EQ(joystick->Horizontal(), joystick->input.x) << what;
    EXPECT_FLOAT_EQ(joystick->Vertical(), joystick->input.y) << what;
    EXPECT_NEAR(handle->anchoredPosition.x, c.handlePosition.x, 1e-3f) << what;
    EXPECT_NEAR(handle->anchoredPosition.y, c.handlePosition.y, 1e-3f) << what;
    joystick->OnPointerUp(e);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.f)) << what << ": release zeroes the input";
    EXPECT_EQ(handle->anchoredPosition, glm::vec2(0.f)) << what << ": and re-centres the handle";
  }
}

TEST_F(Joystick, ThePointerDrivesItThroughTheEventSystem) {
  eng::UiEventSystem ui;
  eng::Engine::AddSystem(&ui);
  Frame();  // first-frame setup
  Frame([] {
    eng::Input::FeedMouseMove(kCentre.x + 25, kCentre.y);
    eng::Input::FeedMouseButton(0, true);
  });
  EXPECT_NEAR(joystick->Direction().x, 0.5f, 1e-4f);
  Frame([] { eng::Input::FeedMouseMove(kCentre.x + 27, kCentre.y); });
  EXPECT_NEAR(joystick->Direction().x, 0.54f, 1e-4f) << "small moves count at once (no drag threshold)";
  Frame([] { eng::Input::FeedMouseMove(kCentre.x, kCentre.y + 200); });
  EXPECT_NEAR(joystick->Direction().y, 1.f, 1e-4f) << "dragging outside the background still steers";
  Frame([] { eng::Input::FeedMouseButton(0, false); });
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
}

TEST_F(Joystick, ScreenPointToAnchoredPositionPutsTheBackgroundThere) {
  Frame();
  struct Case {
    glm::vec2 areaAnchorMax;  // the touch area's upper anchor (its lower one is 0, 0)
    glm::vec2 backgroundAnchor;
    glm::vec2 expected;       // units
  };
  const Case cases[] = {
      {{1, 1}, {0, 0}, {200, 400}},
      {{1, 1}, {0.5f, 0.5f}, {-340, -560}},
      {{1, 0.5f}, {0.5f, 0.5f}, {-340, -80}},  // a touch area over the lower half
  };
  for (const Case& c : cases) {
    area->anchorMax = c.areaAnchorMax;
    background->anchorMin = background->anchorMax = c.backgroundAnchor;
    const glm::vec2 anchored = joystick->ScreenPointToAnchoredPosition({100, 200});
    EXPECT_NEAR(anchored.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(anchored.y, c.expected.y, 1e-3f);
    background->anchoredPosition = anchored;
    const glm::vec2 centre = background->LocalToScreenPoint(background->rect().center());
    EXPECT_NEAR(centre.x, 100.f, 1e-3f);
    EXPECT_NEAR(centre.y, 200.f, 1e-3f);
  }
}

TEST_F(Joystick, SteeringKeysMoveItWhileNoPointerHoldsIt) {
  Frame([] { eng::Input::FeedKey(eng::Key::W, true); });
  EXPECT_EQ(joystick->Direction(), glm::vec2(0, 1));
  EXPECT_NEAR(handle->anchoredPosition.y, 100.f, 1e-3f);
  Frame([] { eng::Input::FeedKey(eng::Key::W, false); });
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
  EXPECT_EQ(handle->anchoredPosition, glm::vec2(0.f));

  eng::PointerEventData e = At(kCentre + glm::vec2(-25, 0));
  joystick->OnPointerDown(e);
  Frame([] { eng::Input::FeedKey(eng::Key::D, true); });
  EXPECT_NEAR(joystick->Direction().x, -0.5f, 1e-4f) << "a held pointer wins over the keys";

  joystick->followMoveKeys = false;
  joystick->OnPointerUp(e);
  Frame();
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
}

// At 10 frames a second a flick is often down and moving within one frame. The press is
// hit-tested where the finger came down, so a finger that lands on a touch area over the
// lower half of the screen and leaves it in the same frame still takes the joystick, and
// that frame's move already deflects it.
TEST_F(Joystick, AFlickThatLeavesTheTouchAreaInItsFirstFrameStillSteers) {
  eng::UiEventSystem ui;
  eng::Engine::AddSystem(&ui);
  area->anchorMax = {1, 0.5f};
  Frame();
  const glm::vec2 centre = background->LocalToScreenPoint(background->rect().center());
  ASSERT_LT(centre.y, 100.f);
  const glm::vec2 out = centre + glm::vec2(0, 500);  // above the touch area
  Frame([&] {
    eng::Input::FeedFinger(3, eng::TouchPhase::Began, centre.x, centre.y);
    eng::Input::FeedFinger(3, eng::TouchPhase::Moved, out.x, out.y);
  });
  EXPECT_NEAR(joystick->Direction().y, 1.f, 1e-4f);
  EXPECT_NEAR(handle->anchoredPosition.y, 100.f, 1e-3f);
  Frame();
  EXPECT_NEAR(joystick->Direction().y, 1.f, 1e-4f) << "a finger at rest keeps the deflection";
  Frame([&] { eng::Input::FeedFinger(3, eng::TouchPhase::Ended, out.x, out.y); });
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
}

// A joystick whose game holds the steering keys back (a menu is open).
class HeldBackJoystick : public eng::OnScreenJoystick {
 public:
  bool allowed = true;

 protected:
  bool MoveKeysAllowed() const override { return allowed; }
};

TEST_F(Joystick, HeldBackKeysNeitherDriveItNorKeepItDeflected) {
  area->gameObject().SetActive(false);
  auto* held = area->gameObject().AddComponent<HeldBackJoystick>();
  held->background = background;
  held->handle = handle;
  joystick->SetEnabled(false);
  area->gameObject().SetActive(true);
  Frame([] { eng::Input::FeedKey(eng::Key::D, true); });
  EXPECT_EQ(held->Direction(), glm::vec2(1, 0));
  held->allowed = false;
  Frame();
  EXPECT_EQ(held->Direction(), glm::vec2(0.f)) << "held back while the key is down: let go";
  EXPECT_EQ(handle->anchoredPosition, glm::vec2(0.f));
  Frame([] { eng::Input::FeedKey(eng::Key::W, true); });
  EXPECT_EQ(held->Direction(), glm::vec2(0.f));
  held->allowed = true;
  Frame();
  EXPECT_NEAR(held->Direction().x, std::sqrt(0.5f), 1e-5f) << "back once allowed";
}

}  // namespace
