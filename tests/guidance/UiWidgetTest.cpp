// Flow widgets that need the UI module, which the flow test program does not link: the move
// tween, and a hold-to-act button inside a scroll view driven by the UI event system.
#include <gtest/gtest.h>

#include "GuidanceTestSupport.h"
#include "flow/ButtonHolding.h"
#include "flow/UI_MoveTween.h"
#include "platform/Image.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiEventSystem.h"

namespace guidancetest {
namespace {

using UiWidgetTest = GuidanceTest;

// The sampled heights fit a two-second cycle: one second at rest at A, one second of linear travel
// to B, 100 units up, then a jump back to A. So 1.5 s is halfway (50), 1.9 s gives 90, and 2.25 s
// is already the next rest.
TEST_F(UiWidgetTest, TheMoveTweenWaitsMovesJumpsBackAndStopsWhereItIsWhenDisabled) {
  UI_MoveTween* move = nullptr;
  eng::RectTransform* rect = nullptr;
  Build("Hand", glm::vec3(0.f), [&](eng::GameObject& o) {
    rect = o.AddComponent<eng::RectTransform>();
    move = o.AddComponent<UI_MoveTween>();
    move->pointB_offset = {0.f, 100.f};
  });
  EXPECT_EQ(move->target.Get(), rect) << "its own rectangle by default";
  struct Moment {
    float at;  // seconds since enabling
    float y;
  };
  float now = 0.f;
  for (const Moment& m : {Moment{0.5f, 0.f}, Moment{1.5f, 50.f}, Moment{1.9f, 90.f}, Moment{2.25f, 0.f},
                          Moment{2.9f, 0.f}, Moment{3.5f, 50.f}}) {
    // The moments count from the start, so the clock advances by the difference alone: from 0.5 to
    // 1.5 it runs one more second.
    Seconds(m.at - now);
    now = m.at;
    // At 100 units per second, a tolerance of 2 allows 0.02 s of frame rounding.
    EXPECT_NEAR(rect->anchoredPosition.y, m.y, 2.f) << "at " << m.at << " s";
  }
  EXPECT_NEAR(move->targetPos.y, rect->anchoredPosition.y, 1e-4f);
  move->SetEnabled(false);
  // Read after disabling, so the check also rules out a drift during the following second, half a
  // cycle long.
  const float stopped = rect->anchoredPosition.y;
  Seconds(1.f);
  EXPECT_EQ(rect->anchoredPosition.y, stopped);
  move->SetEnabled(true);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0.f)) << "enabling starts at A again";
  // Landing on 50 again after 1.5 s shows that the initial wait restarts along with the position.
  Seconds(1.5f);
  EXPECT_NEAR(rect->anchoredPosition.y, 50.f, 2.f);
}

// At 1080 x 1920 (one pixel per unit): a 400 x 400 view at the centre (y 760..1160) whose
// 1200-high content starts at the view's top; a 300 x 100 button near the content's top.
class ScrollViewButtonTest : public GuidanceTest {
 protected:
  void SetUp() override {
    GuidanceTest::SetUp();
    eng::Camera::SetScreenSize(1080, 1920);
    eng::Engine::AddSystem(&ui);
    eng::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    eng::RectTransform* view = Element(canvas, "View", {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 400.f}, {0.5f, 0.5f});
    view->gameObject().AddComponent<eng::Image>();
    scroll = view->gameObject().AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = eng::ScrollMovementType::Clamped;
    // With inertia off and movement clamped, the content's offset comes from the pointer's travel
    // alone, which lets the tests compare it exactly.
    scroll->inertia = false;
    // Anchor and pivot both sit at the top centre, so y 0 lines the content up with the view's top
    // and a positive y means it has scrolled up.
    content = Element(&view->gameObject(), "Content", {0.5f, 1.f}, {0.f, 0.f}, {400.f, 1200.f}, {0.5f, 1.f});
    scroll->content = content;
    Build("Item", glm::vec3(0.f), [&](eng::GameObject& o) {
      o.transform().SetParent(&content->transform(), false);
      auto* r = o.AddComponent<eng::RectTransform>();
      r->anchorMin = r->anchorMax = {0.5f, 1.f};
      r->pivot = {0.5f, 1.f};
      // The button's top is 10 below the content's top at 1160, so it spans y 1050 to 1150 and a
      // press at 1100 hits its middle.
      r->anchoredPosition = {0.f, -10.f};
      r->sizeDelta = {300.f, 100.f};
      image = o.AddComponent<eng::Image>();
      button = o.AddComponent<ButtonHolding>();
      button->onScrollRect = true;
      button->onUpEvent.AddListener([this] { ++ups; });
      button->onClickEvent.AddListener([this] { ++clicks; });
    });
  }
  void TearDown() override {
    GuidanceTest::TearDown();
    // The screen size is set through a static call and outlives the fixture, so it must not stay
    // at 1080 x 1920 for later tests.
    eng::Camera::SetScreenSize(540, 960);
  }
  eng::RectTransform* Element(eng::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, glm::vec2 pivot) {
    auto* r = scene.CreateObject(name, &parent->transform())->AddComponent<eng::RectTransform>();
    // Both anchors share one point, which makes sizeDelta the element's own size.
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    r->pivot = pivot;
    return r;
  }
  // One frame with the mouse at p; button 1 presses, 0 releases.
  void Pointer(glm::vec2 p, int press = -1) {
    eng::Input::BeginFrame();
    eng::Input::FeedMouseMove(p.x, p.y);
    // The default of -1 feeds no button event, so a press lasts across calls until one passes 0.
    if (press >= 0) eng::Input::FeedMouseButton(0, press == 1);
    eng::Engine::Step(scene, kFrame, false);
  }

  eng::UiEventSystem ui;
  eng::ScrollRect* scroll = nullptr;
  eng::RectTransform* content = nullptr;
  eng::Image* image = nullptr;
  ButtonHolding* button = nullptr;
  int ups = 0, clicks = 0;
};

TEST_F(ScrollViewButtonTest, TheViewScrollsWhileTheButtonHoldsUntilFiftyPixelsThenTakesOver) {
  Pointer({540.f, 1100.f}, 1);
  ASSERT_TRUE(button->alreadyDown);
  Pointer({540.f, 1115.f});
  EXPECT_TRUE(scroll->isDragging()) << "the drag goes on to the scroll view";
  Pointer({540.f, 1140.f});
  EXPECT_TRUE(button->alreadyDown) << "40 pixels from the press";
  // Scrolling counts from 1115, where the drag began, not from the press at 1100: 1140 - 1115 =
  // 25.
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 25.f);
  // Now 55 pixels from the press, past the limit of fifty: the button gives up its hold, reports
  // one up and stops taking raycasts until the release.
  Pointer({540.f, 1155.f});
  EXPECT_FALSE(button->alreadyDown);
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(image->raycastTarget);
  const float scrolled = content->anchoredPosition.y;
  Pointer({540.f, 1200.f});
  EXPECT_GT(content->anchoredPosition.y, scrolled) << "the scroll view keeps the drag";
  Pointer({540.f, 1200.f}, 0);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(image->raycastTarget);
}

TEST_F(ScrollViewButtonTest, ATapStillClicks) {
  Pointer({540.f, 1100.f}, 1);
  // Three pixels are too few to start a drag, so the content stays at 0 and the release counts as
  // a click.
  Pointer({540.f, 1103.f});
  Pointer({540.f, 1103.f}, 0);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.f);
}

}  // namespace
}  // namespace guidancetest
