// The pan-and-zoom rig: the pan threshold and UI guard, pinch limits and spring-back, snaps.
#include "camera/ScrollManager.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "CameraTestSupport.h"
#include "platform/Image.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

namespace {

using cameratest::CameraTest;

// With a camera of orthographic size 8 on a 540 x 960 screen, 60 pixels make one world unit.
constexpr float kPixelsPerUnit = 60.f;

// Drives the pan-and-zoom rig with fed mouse, finger and wheel input and checks its flags, its
// zoom values and the body's speed. MakeRig builds the rig with a camera under it, with or without
// a rigidbody. Press, MoveTo and Release each spend one frame, so a gesture is a row of frames in
// the order the rig sees them. Pan tests read the body's velocity; tests without a body look at
// the transform or the camera size.
class ScrollManagerTest : public CameraTest {
 protected:
  // A rig with a body and a top-down orthographic camera under it.
  ScrollManager* MakeRig(bool withBody = true) {
    eng::GameObject* rig = scene.CreateObjectForBuild("Rig", nullptr);
    rig->transform().SetPosition(glm::vec3(0.f, 3.f, 0.f));
    if (withBody) body = rig->AddComponent<eng::Rigidbody>();
    eng::GameObject* camObject = scene.CreateObjectForBuild("Camera", &rig->transform());
    camObject->transform().SetLocalPosition(glm::vec3(0.f, 10.f, 0.f));
    // Looks straight down with world +Z as the picture's up, so dragging across the screen means
    // moving over the XZ plane.
    camObject->transform().SetRotation(eng::LookRotation(glm::vec3(0.f, -1.f, 0.f), glm::vec3(0.f, 0.f, 1.f)));
    cam = camObject->AddComponent<eng::Camera>();
    cam->orthographic = true;
    // Half the height of the view: 16 units over 960 pixels give the 60 pixels per unit.
    cam->orthographicSize = 8.f;
    auto* s = rig->AddComponent<ScrollManager>();
    // Set before FinishBuild, so that the rig can read the camera's size as its first zoom when it
    // is created.
    s->camComponent = cam;
    scene.FinishBuild(*rig);
    return s;
  }
  void Press(glm::vec2 p) {
    Frame([p] {
      // The move is fed before the button, so the press happens at p and not where the pointer was
      // last.
      eng::Input::FeedMouseMove(p.x, p.y);
      eng::Input::FeedMouseButton(0, true);
    });
  }
  void MoveTo(glm::vec2 p) {
    Frame([p] { eng::Input::FeedMouseMove(p.x, p.y); });
  }
  void Release() {
    Frame([] { eng::Input::FeedMouseButton(0, false); });
  }
  // Gives 0 for a rig without a body, so a check for no movement means something only when MakeRig
  // made one.
  float Speed() const { return body ? glm::length(body->velocity()) : 0.f; }

  eng::Rigidbody* body = nullptr;
  eng::Camera* cam = nullptr;
};

TEST_F(ScrollManagerTest, CreationTakesTheCameraSizeAsZoom) {
  ScrollManager* s = MakeRig();
  EXPECT_EQ(ScrollManager::Instance(), s);
  // No frame has run yet: both zoom values come from the build itself.
  EXPECT_EQ(s->zoomTarget, 8.f);
  EXPECT_EQ(s->actualZoom, 8.f);
  EXPECT_EQ(s->rb.Get(), body);
}

struct Drag {
  float pixels;
  bool pans;
};

class PanThreshold : public ScrollManagerTest, public ::testing::WithParamInterface<Drag> {};

TEST_P(PanThreshold, PanStartsOnlyPastTheMinimumWorldDistance) {
  const Drag c = GetParam();
  ScrollManager* s = MakeRig();
  Frame();  // no finger down: a new press may start a pan
  const glm::vec2 start(270.f, 480.f);
  Press(start);
  MoveTo(start + glm::vec2(c.pixels, 0.f));
  EXPECT_EQ(s->canScroll, c.pans);
  EXPECT_EQ(s->isScrolling, c.pans);
  if (c.pans) {
    MoveTo(start + glm::vec2(c.pixels + 30.f, 0.f));  // the pan follows the pointer from the anchor on
    EXPECT_GT(Speed(), 0.f);
  } else {
    // Holds the pointer still for one more frame, so both branches check the speed equally late.
    MoveTo(start + glm::vec2(c.pixels, 0.f));
    EXPECT_EQ(Speed(), 0.f);
  }
  Release();
  EXPECT_FALSE(s->canScroll);
  EXPECT_FALSE(s->isScrolling);
}

// The limit is one world unit, 60 pixels: 57 pixels must not pan and 63 must.
INSTANTIATE_TEST_SUITE_P(Distances, PanThreshold,
                         ::testing::Values(Drag{0.5f * kPixelsPerUnit, false}, Drag{0.95f * kPixelsPerUnit, false},
                                           Drag{1.05f * kPixelsPerUnit, true}, Drag{3.f * kPixelsPerUnit, true}),
                         [](const ::testing::TestParamInfo<Drag>& drag) {
                           // Rounded, since the float division may land just under a whole percent
                           // and a plain cast would then turn 95 into 94.
                           const long percent = std::lround(drag.param.pixels / kPixelsPerUnit * 100.f);
                           return "At" + std::to_string(percent) + "PercentOfAUnit";
                         });

TEST_F(ScrollManagerTest, PressOnTheUiNeverPansUntilTheNextRelease) {
  eng::UiEventSystem ui;
  // The engine gets the address of a local object, so RemoveSystem must run before the test
  // returns. The checks below are EXPECTs, which carry on after a failure; an ASSERT could leave
  // early and skip the removal.
  eng::Engine::AddSystem(&ui);
  eng::GameObject* canvas = Object("Canvas");
  canvas->AddComponent<eng::RectTransform>();
  canvas->AddComponent<eng::Canvas>();
  eng::GameObject* button = Object("Button", canvas);
  auto* rect = button->AddComponent<eng::RectTransform>();
  rect->anchorMin = rect->anchorMax = glm::vec2(0.f);
  rect->anchoredPosition = glm::vec2(200.f, 200.f);
  rect->sizeDelta = glm::vec2(300.f, 300.f);
  button->AddComponent<eng::Image>();
  ScrollManager* s = MakeRig();
  Frame();

  // (100, 100) in pixels is (200, 200) in canvas units, the button's own position.
  const glm::vec2 onButton(100.f, 100.f);  // screen pixels: canvas units are half pixels here
  Press(onButton);
  EXPECT_FALSE(s->playerControl);
  // 300 pixels are 600 canvas units, off the button and far past the pan threshold. The pan stays
  // blocked because the press began on the UI.
  MoveTo(onButton + glm::vec2(200.f, 0.f));
  MoveTo(onButton + glm::vec2(230.f, 0.f));
  EXPECT_FALSE(s->canScroll);
  EXPECT_EQ(Speed(), 0.f);
  Release();
  EXPECT_TRUE(s->playerControl);
  Frame();

  const glm::vec2 open(400.f, 800.f);
  Press(open);
  MoveTo(open + glm::vec2(-200.f, 0.f));
  MoveTo(open + glm::vec2(-230.f, 0.f));
  EXPECT_TRUE(s->canScroll);
  EXPECT_GT(Speed(), 0.f);
  eng::Engine::RemoveSystem(&ui);
}

TEST_F(ScrollManagerTest, PinchOutLowersTheTargetToTheLimitThenSpringsBack) {
  ScrollManager* s = MakeRig();
  s->zoomSmoothSpeed = 30.f;  // half the way each frame
  Frame();
  Frame([] {
    // The fingers start 140 pixels apart and are 160 apart after the move, so the difference is
    // 20. Both are fed in the same frame; one alone would give 10.
    eng::Input::FeedFinger(1, eng::TouchPhase::Began, 200.f, 480.f);
    eng::Input::FeedFinger(2, eng::TouchPhase::Began, 340.f, 480.f);
  });
  EXPECT_TRUE(s->isZooming);
  EXPECT_EQ(s->zoomTarget, 8.f);
  Frame([] {
    eng::Input::FeedFinger(1, eng::TouchPhase::Moved, 190.f, 480.f);
    eng::Input::FeedFinger(2, eng::TouchPhase::Moved, 350.f, 480.f);
  });
  EXPECT_FLOAT_EQ(s->difference, 20.f);
  EXPECT_EQ(s->zoomTarget, 5.f) << "8 - 20, held at zoomMax";
  EXPECT_FALSE(s->canScroll) << "a pinch cancels panning for that press";
  Frame([] {
    eng::Input::FeedFinger(1, eng::TouchPhase::Ended, 190.f, 480.f);
    eng::Input::FeedFinger(2, eng::TouchPhase::Ended, 350.f, 480.f);
  });
  // The fingers end in the frame before; this is the first one without any, and it brings the
  // target from 5 to 5 + 1 = 6.
  Frame();
  EXPECT_EQ(s->zoomTarget, 6.f);
  EXPECT_FALSE(s->isZooming);
  // The size is at most 2 units from 6 and halves that distance each frame, so 30 frames leave far
  // less than the tolerance.
  Frames(30);
  EXPECT_NEAR(cam->orthographicSize, 6.f, 1e-3f);
}

struct SpringBack {
  float target;
  float expected;  // after one frame without fingers (defaults: limits 5 and 10, margin 1)
};

class ZoomSpringBack : public ScrollManagerTest, public ::testing::WithParamInterface<SpringBack> {};

TEST_P(ZoomSpringBack, TargetComesBackInsideTheLimitsByTheMargin) {
  ScrollManager* s = MakeRig();
  s->GoToZoom(GetParam().target, 1.f);
  Frame();
  EXPECT_FLOAT_EQ(s->zoomTarget, GetParam().expected);
}

// The target settles between 5 + 1 = 6 and 10 - 1 = 9. So 9.5 and 5.5 move although they are
// within the limits, while 9 and 7 stay.
INSTANTIATE_TEST_SUITE_P(Targets, ZoomSpringBack,
                         ::testing::Values(SpringBack{20.f, 9.f}, SpringBack{9.5f, 9.f}, SpringBack{9.f, 9.f},
                                           SpringBack{7.f, 7.f}, SpringBack{5.5f, 6.f}, SpringBack{0.f, 6.f}),
                         [](const ::testing::TestParamInfo<SpringBack>& spring) {
                           char name[32];
                           // Test names may not hold a dot, so 9.5 becomes "From9p5".
                           std::snprintf(name, sizeof name, "From%g", static_cast<double>(spring.param.target));
                           std::string s = name;
                           for (char& ch : s)
                             if (ch == '.') ch = 'p';
                           return s;
                         });

TEST_F(ScrollManagerTest, WheelMovesTheTargetAndTheCameraEasesToward) {
  ScrollManager* s = MakeRig(false);
  Frame([] { eng::Input::FeedWheel(0.f, 5.f); });  // 0.5 on the wheel axis
  EXPECT_FLOAT_EQ(s->zoomTarget, 7.5f);
  const float f = 1.f / 60.f;
  // One step of smoothstep from 8 toward 7.5: with f = 1/60 the factor is about 0.0008, so the
  // zoom drops by only about 0.0004.
  EXPECT_NEAR(s->actualZoom, 8.f - 0.5f * f * f * (3.f - 2.f * f), 1e-5f);
  EXPECT_EQ(cam->orthographicSize, s->actualZoom);
}

TEST_F(ScrollManagerTest, GoToSnapGlidesHorizontallyAndKeepsTheHeight) {
  ScrollManager* s = MakeRig(false);
  Frame();
  s->GoToSnap(glm::vec3(10.f, 50.f, 10.f), 2.f);
  // A 2 s glide takes 120 frames: 59 reach about the middle, and the 65 that follow run past the
  // end.
  Frames(59);
  const glm::vec3 half = s->transform().position();
  EXPECT_NEAR(half.x, 5.f, 0.1f) << "ease-in-out is half way at half time";
  EXPECT_NEAR(half.z, 5.f, 0.1f);
  Frames(65);
  // The 50 asked for as height is ignored; y stays at the 3 given by MakeRig.
  EXPECT_EQ(s->transform().position(), glm::vec3(10.f, 3.f, 10.f));
}

TEST_F(ScrollManagerTest, StartLevelSetsTheFarthestSizeAndLeavesTheEasedZoom) {
  ScrollManager* s = MakeRig(false);
  s->StartLevel();
  // Read without running a frame, because an update writes the eased zoom, still 8, to the camera
  // again.
  EXPECT_EQ(cam->orthographicSize, 10.f);
  EXPECT_EQ(s->zoomTarget, 8.f);
  EXPECT_EQ(s->actualZoom, 8.f);
}

TEST_F(ScrollManagerTest, InstanceWithoutOneMakesAnObjectNamedScrollManager) {
  ScrollManager* s = ScrollManager::Instance();
  // The scene holds no rig, so the first call creates one; the second must return the same and not
  // add another.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject().GetName(), "ScrollManager");
  EXPECT_EQ(ScrollManager::Instance(), s);
  Frame();  // without a camera it still runs
}

}  // namespace
