// The drawing order of the 3D pass: which layer a world canvas's graphic lands in, and the
// promises the steps keep (prices over floor pictures, the foreground over all world UI and
// hidden only by models).
#include "platform/render/WorldDrawOrder.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace eng {
namespace {

size_t IndexOf(SceneStep step) {
  const auto& steps = SceneSteps();
  return static_cast<size_t>(
      std::find_if(steps.begin(), steps.end(), [&](const SceneStepState& s) { return s.step == step; }) -
      steps.begin());
}

// A canvas element at 0.011 world units per canvas unit, turned by euler degrees about X, then Z.
glm::mat4 Canvas(float aboutX, float aboutZ = 0.f) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(2.f, 0.05f, 3.f));
  m = glm::rotate(m, glm::radians(aboutZ), glm::vec3(0.f, 0.f, 1.f));
  m = glm::rotate(m, glm::radians(aboutX), glm::vec3(1.f, 0.f, 0.f));
  return glm::scale(m, glm::vec3(0.011f));
}

TEST(WorldDrawOrder, WorldCanvasesLyingFlatAreFloorDecalsAndTheRestStand) {
  struct Case {
    const char* what;
    glm::mat4 matrix;
    bool faceCamera;
    WorldLayer picture, text;
  };
  const Case cases[] = {
      {"a pad plate lying on the floor", Canvas(90.f), false, WorldLayer::FloorPicture, WorldLayer::FloorText},
      {"a plate facing down", Canvas(-90.f), false, WorldLayer::FloorPicture, WorldLayer::FloorText},
      {"a mark tilted 25 degrees off flat", Canvas(65.f), false, WorldLayer::FloorPicture, WorldLayer::FloorText},
      {"a flat plate turned about the vertical", Canvas(90.f, 0.f) * glm::rotate(glm::mat4(1.f), 1.f, {0, 0, 1}),
       false, WorldLayer::FloorPicture, WorldLayer::FloorText},
      {"a sign tilted 45 degrees", Canvas(45.f), false, WorldLayer::Standing, WorldLayer::Standing},
      {"an upright sign", Canvas(0.f), false, WorldLayer::Standing, WorldLayer::Standing},
      {"a sign on a side wall", Canvas(0.f, 90.f), false, WorldLayer::Standing, WorldLayer::Standing},
      // A camera looking steeply down turns a facing canvas almost flat: it still stands.
      {"a camera-facing badge under a steep camera", Canvas(80.f), true, WorldLayer::Standing, WorldLayer::Standing},
      {"an element scaled to nothing", glm::scale(Canvas(90.f), glm::vec3(0.f)), false, WorldLayer::Standing,
       WorldLayer::Standing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorldCanvasLayer(c.matrix, c.faceCamera, false), c.picture) << c.what;
    EXPECT_EQ(WorldCanvasLayer(c.matrix, c.faceCamera, true), c.text) << c.what;
  }
}

TEST(WorldDrawOrder, PricesDrawOverFloorPicturesAndStandingUiOverTheFloor) {
  EXPECT_LT(IndexOf(SceneStep::OpaqueModels), IndexOf(SceneStep::FloorPictures));
  EXPECT_LT(IndexOf(SceneStep::FloorPictures), IndexOf(SceneStep::FloorText));
  EXPECT_LT(IndexOf(SceneStep::FloorText), IndexOf(SceneStep::Standing));
  for (WorldLayer layer : {WorldLayer::FloorPicture, WorldLayer::FloorText, WorldLayer::Standing, WorldLayer::OverModels})
    EXPECT_GT(IndexOf(StepOf(layer)), IndexOf(SceneStep::BlendedModels)) << static_cast<int>(layer);
}

TEST(WorldDrawOrder, TheForegroundComesAfterAllDepthTestedWorldUiWhichNeverWritesDepth) {
  const auto& steps = SceneSteps();
  const size_t silhouette = IndexOf(SceneStep::ForegroundSilhouette), models = IndexOf(SceneStep::ForegroundModels);
  ASSERT_LT(silhouette, steps.size());
  ASSERT_LT(models, steps.size());
  EXPECT_LT(IndexOf(SceneStep::Standing), silhouette);
  // The silhouette goes first: at that point the depth buffer holds only the other models,
  // so the foreground's own parts never count as hiding it.
  EXPECT_LT(silhouette, models);
  EXPECT_EQ(steps[silhouette].depthTest, DepthTest::Greater);
  EXPECT_FALSE(steps[silhouette].depthWrite);
  EXPECT_TRUE(steps[silhouette].eachPixelOnce);
  EXPECT_EQ(steps[models].depthTest, DepthTest::LessEqual);
  EXPECT_TRUE(steps[models].depthWrite);
  // Only models write depth, so a sign or a bubble in front of the foreground cannot hide it.
  for (const SceneStepState& s : steps) {
    const bool model = s.step == SceneStep::OpaqueModels || s.step == SceneStep::ForegroundModels;
    EXPECT_EQ(s.depthWrite, model) << static_cast<int>(s.step);
  }
  // What is meant to be seen over every model still is.
  EXPECT_GT(IndexOf(SceneStep::OverModels), models);
  EXPECT_EQ(steps[IndexOf(SceneStep::OverModels)].depthTest, DepthTest::Off);
}

}  // namespace
}  // namespace eng
