// The screen canvas's scale from the reference resolution and what it does to element sizes.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Time.h"

namespace {

// Holds a scene that SetUp makes active after a process reset, with no canvas in it: each test
// sets its screen size and builds its own canvas. The scale is read straight from the canvas
// without stepping the engine, so a change of screen, mode or match has to show on the next read.
class CanvasScaler : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override {
    scene.Clear();
    // The screen size outlives the fixture, so it goes back to 540 x 960 for whichever test runs
    // next.
    uitest::SetScreen(540, 960);
  }
  eng::Scene scene{"scaler"};
};

// One screen and what it must give. The canvas size is the screen's pixels divided by the scale:
// 1280 x 720 at 2/3 is 1920 x 1080 units.
struct ScaleCase {
  int width, height;
  float match;
  float expectedScale;
  glm::vec2 expectedCanvasSize;  // canvas units
};

// The blend is geometric, not a plain average. For 1280 x 720 the ratios are 1280/1080 = 1.185 and
// 720/1920 = 0.375; halfway gives sqrt(1.185 x 0.375) = 2/3, where an average would give 0.78.
// Match 0 takes the width ratio alone and match 1 the height ratio alone.
TEST_F(CanvasScaler, ReferenceResolutionBlendsWidthAndHeight) {
  const ScaleCase cases[] = {
      {540, 960, 0.5f, 0.5f, {1080, 1920}},
      {1080, 1920, 0.5f, 1.f, {1080, 1920}},
      {1280, 720, 0.5f, 2.f / 3.f, {1920, 1080}},
      {1280, 720, 0.f, 1280.f / 1080.f, {1080, 607.5f}},
      {1280, 720, 1.f, 720.f / 1920.f, {1280.f / (720.f / 1920.f), 1920}},
  };
  for (const ScaleCase& c : cases) {
    uitest::SetScreen(c.width, c.height);
    eng::GameObject* o = uitest::MakeCanvas(scene, "Canvas");
    auto* canvas = o->GetComponent<eng::Canvas>();
    canvas->matchWidthOrHeight = c.match;
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f) << what;

    // A full-stretch element covers the screen; a 100-unit square is 100 x scale pixels.
    eng::RectTransform* fill = uitest::MakeElement(scene, o, "Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    eng::RectTransform* square = uitest::MakeElement(scene, o, "Square", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .sizeDelta = {100, 100}, .pivot = {0, 0}});
    EXPECT_NEAR(fill->Size().x, c.expectedCanvasSize.x, 0.05f) << what;
    EXPECT_NEAR(fill->Size().y, c.expectedCanvasSize.y, 0.05f) << what;
    glm::vec3 corners[4];
    fill->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 0.f, 0.01f) << what;
    EXPECT_NEAR(corners[0].y, 0.f, 0.01f) << what;
    EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 0.05f) << what;
    EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 0.05f) << what;
    square->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x - corners[0].x, 100.f * c.expectedScale, 1e-3f) << what;
    // Each case builds a new canvas, so the last one goes first.
    scene.Clear();
  }
}

TEST_F(CanvasScaler, ConstantPixelSizeAndScreenChanges) {
  uitest::SetScreen(540, 960);
  eng::GameObject* o = uitest::MakeCanvas(scene, "Canvas");
  auto* canvas = o->GetComponent<eng::Canvas>();
  // With no size, the element's local origin is exactly the canvas's upper-right corner.
  eng::RectTransform* topRight = uitest::MakeElement(scene, o, "TopRight", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  EXPECT_NEAR(topRight->LocalToScreenPoint({0, 0}).x, 540.f, 1e-3f);

  canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
  canvas->constantScaleFactor = 2.f;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
  // The canvas spans 540 / 2 = 270 units, since the reference resolution no longer counts.
  EXPECT_FLOAT_EQ(o->GetComponent<eng::RectTransform>()->Size().x, 270.f);

  // Nothing is rebuilt after the resize: 800 x 600 at factor 2 is 400 x 300 units, which puts the
  // corner back at pixel (800, 600).
  uitest::SetScreen(800, 600);
  const glm::vec2 corner = topRight->LocalToScreenPoint({0, 0});
  EXPECT_NEAR(corner.x, 800.f, 1e-3f) << "anchored elements follow a resized screen";
  EXPECT_NEAR(corner.y, 600.f, 1e-3f);
}

TEST_F(CanvasScaler, ExpandKeepsTheWholeReferenceOnEveryScreen) {
  // The smaller of the two ratios: a reference-sized element always fits.
  const ScaleCase cases[] = {
      {540, 960, 0.f, 0.5f, {1080, 1920}},
      {960, 540, 0.f, 540.f / 1920.f, {960.f / (540.f / 1920.f), 1920}},
      {390, 844, 0.f, 390.f / 1080.f, {1080, 844.f / (390.f / 1080.f)}},
      {1080, 1080, 0.f, 1080.f / 1920.f, {1920, 1920}},
  };
  for (const ScaleCase& c : cases) {
    uitest::SetScreen(c.width, c.height);
    eng::GameObject* o = uitest::MakeCanvas(scene, "Canvas");
    auto* canvas = o->GetComponent<eng::Canvas>();
    canvas->scaleMode = eng::CanvasScaleMode::Expand;
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f) << what;
    // Centred by default. On 960 x 540 the scale is 0.28125, so the panel is 303.75 x 540 pixels
    // and fills the height exactly.
    eng::RectTransform* panel = uitest::MakeElement(scene, o, "Panel", {.sizeDelta = {1080, 1920}});
    glm::vec3 corners[4];
    panel->GetWorldCorners(corners);
    // The tighter axis touches the screen's edges, so the bounds allow for rounding.
    EXPECT_GE(corners[0].x, -0.01f) << what;
    EXPECT_GE(corners[0].y, -0.01f) << what;
    EXPECT_LE(corners[2].x, static_cast<float>(c.width) + 0.01f) << what;
    EXPECT_LE(corners[2].y, static_cast<float>(c.height) + 0.01f) << what;
    const glm::vec2 size = o->GetComponent<eng::RectTransform>()->Size();
    EXPECT_NEAR(size.x, c.expectedCanvasSize.x, 0.05f) << what;
    EXPECT_NEAR(size.y, c.expectedCanvasSize.y, 0.05f) << what;
    scene.Clear();
  }
}

}  // namespace
