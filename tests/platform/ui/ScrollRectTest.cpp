// Scroll views: a button inside one losing its press to a drag, wheel, clamping, spring-back,
// inertia and normalised positions.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/ProcessReset.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiEventSystem.h"

namespace {

using Log = std::vector<std::string>;

// At 1080 x 1920 (one pixel per unit): a 400 x 400 view at the centre (y 760..1160) with a
// 400 x 1200 content whose top starts at the view's top; a 300 x 100 button near the
// content's top (y 1050..1150).
class ScrollView : public ::testing::Test {
 protected:
  // The reset runs before the event system is added and the scene is built. The event system is a
  // member passed by address, so TearDown resets again while it still exists.
  void SetUp() override {
    eng::ProcessReset::Run();
    uitest::SetScreen(1080, 1920);
    eng::Scene::SetActive(&scene);
    eng::Engine::AddSystem(&ui);
    eng::GameObject* canvas = uitest::MakeCanvas(scene, "Canvas");
    eng::RectTransform* view = uitest::MakeImage(scene, canvas, "View", {.sizeDelta = {400, 400}});
    view->gameObject().AddComponent<eng::RectMask>();
    scroll = view->gameObject().AddComponent<eng::ScrollRect>();
    // Anchored and pivoted at the view's top edge, so anchoredPosition.y is the distance scrolled:
    // 0 shows the top and 1200 - 400 = 800 the bottom.
    content = uitest::MakeElement(scene, &view->gameObject(), "Content",
                                  {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .sizeDelta = {0, 1200}, .pivot = {0.5f, 1}});
    scroll->content = content;
    scroll->horizontal = false;
    eng::RectTransform* item = uitest::MakeImage(
        scene, &content->gameObject(), "Item",
        {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .anchoredPosition = {0, -10}, .sizeDelta = {300, 100}, .pivot = {0.5f, 1}});
    button = item->gameObject().AddComponent<uitest::ButtonRecorder>();
    button->log = &log;
  }
  void TearDown() override {
    scene.Clear();
    eng::ProcessReset::Run();
    uitest::SetScreen(540, 960);
  }
  // Input is fed after BeginFrame and before the step, so the event system and the scroll view
  // handle it within the same frame of 1/60 second.
  void Frame(const std::function<void()>& feed = {}) {
    eng::Input::BeginFrame();
    if (feed) feed();
    eng::Engine::Step(scene, 1.f / 60.f, false);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs one frame with the pointer at p: button 1 presses, 0 releases and -1 only moves. The move
  // is fed ahead of the button, so a press or release happens at p.
  void Pointer(glm::vec2 p, int button = -1) {
    Frame([=] {
      eng::Input::FeedMouseMove(p.x, p.y);
      if (button >= 0) eng::Input::FeedMouseButton(0, button == 1);
    });
  }
  float ContentY() const { return content->anchoredPosition.y; }

  eng::Scene scene{"scroll"};
  eng::UiEventSystem ui;
  eng::ScrollRect* scroll = nullptr;
  eng::RectTransform* content = nullptr;
  uitest::ButtonRecorder* button = nullptr;
  Log log;
};

TEST_F(ScrollView, ADragTakesThePressFromAButtonInside) {
  scroll->movementType = eng::ScrollMovementType::Clamped;
  Pointer({540, 1100}, 1);
  Pointer({540, 1105});
  EXPECT_EQ(log, (Log{"Item:enter", "Item:down"}));
  EXPECT_FLOAT_EQ(ContentY(), 0.f) << "below the drag threshold nothing scrolls";
  // 20 pixels from the press is enough to begin the drag. The content has not moved by then, as
  // the 80 below is 1200 - 1120, not 1200 - 1100.
  Pointer({540, 1120});
  EXPECT_EQ(log, (Log{"Item:enter", "Item:down", "Item:up", "Item:exit"})) << "the button lets go once the drag begins";
  EXPECT_TRUE(scroll->isDragging());
  Pointer({540, 1200});
  EXPECT_FLOAT_EQ(ContentY(), 80.f) << "the content follows the pointer from where the drag began";
  // The pointer rests in the frame of the release, yet the speed of the drag has to survive it for
  // the glide below.
  Pointer({540, 1200}, 0);
  EXPECT_EQ(button->clicks, 0);
  EXPECT_EQ(log.size(), 4u) << "nothing more reaches the button";
  EXPECT_FALSE(scroll->isDragging());

  // Inertia: it keeps gliding, slows down, and stays inside the content.
  Frames(5);
  EXPECT_GT(ContentY(), 80.f);
  Frames(300);
  // After five seconds the velocity must be exactly zero, not merely small, so the glide has to be
  // cut off at some point.
  EXPECT_EQ(scroll->velocity, glm::vec2(0.f));
  EXPECT_LE(ContentY(), 800.f);
}

// Four pixels stay under the drag threshold. The exit follows the click in the release frame
// although the pointer is still over the button.
TEST_F(ScrollView, ATapWithoutDragStillClicks) {
  Pointer({540, 1100}, 1);
  Pointer({540, 1104});
  Pointer({540, 1104}, 0);
  EXPECT_EQ(log, (Log{"Item:enter", "Item:down", "Item:up", "Item:click", "Item:exit"}));
  EXPECT_FLOAT_EQ(ContentY(), 0.f);
}

TEST_F(ScrollView, ElasticContentSpringsBackPastTheEdge) {
  // Without inertia, only the spring can move the content after the release.
  scroll->inertia = false;
  // Presses below the button, whose lower edge is at y 1050, so the view itself takes the drag.
  Pointer({540, 1000}, 1);
  Pointer({540, 990});
  Pointer({540, 890});  // 100 past the top edge
  EXPECT_LT(ContentY(), 0.f);
  EXPECT_GT(ContentY(), -100.f) << "pulled past the edge it moves less than the pointer";
  Pointer({540, 890}, 0);
  // One second for the spring, which closes in on the edge and is therefore checked with a
  // tolerance.
  Frames(60);
  EXPECT_NEAR(ContentY(), 0.f, 0.5f);
}

TEST_F(ScrollView, WheelScrollsAndClampedStopsAtTheEdge) {
  scroll->movementType = eng::ScrollMovementType::Clamped;
  Frame([] {
    eng::Input::FeedMouseMove(540, 900);
    eng::Input::FeedWheel(0, -1);  // towards the user: further down the list
  });
  EXPECT_FLOAT_EQ(ContentY(), scroll->scrollSensitivity);
  // The pointer stays over the view from the frame before. Unclamped, three notches back after one
  // forward would end two notches above the top.
  Frame([] { eng::Input::FeedWheel(0, 3); });
  EXPECT_FLOAT_EQ(ContentY(), 0.f) << "clamped at the top";
}

// Position 1 is the top and 0 the bottom, so the scroll is (1 - position) x 800: 0.25 gives 600.
// No frame runs here, so setting and reading must work without a step.
TEST_F(ScrollView, NormalizedPositionReadsAndSetsTheScroll) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "at the top";
  scroll->SetVerticalNormalizedPosition(0.f);
  EXPECT_FLOAT_EQ(ContentY(), 800.f) << "the bottom of the content at the bottom of the view";
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(ContentY(), 600.f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.f);
}

}  // namespace
