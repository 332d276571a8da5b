// The render system drawing a scene loaded from data, offscreen, checked on the picture:
// a model's colour where the camera puts it, shading and shadow, own material colours,
// a world label, screen UI sprites with a radial fill, and no start-up fade offscreen.
#include "platform/render/RenderSystem.h"

#include <string>

#include <gtest/gtest.h>

#include "PixelMeans.h"

#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponentTypes.h"
#include "platform/ui/UiTypes.h"

namespace eng {
namespace {

// A floor with two crates of the same colour, a sun, a camera, a yellow world label, a
// magenta world canvas lying on the floor in front of them, and a screen canvas with a blue circle in the top-left corner and, along the bottom, three
// green squares filled half horizontally, half vertically and a quarter radially (200
// canvas units: 100 pixels at 540 x 960).
const char* kScene = R"({
  "name": "picture",
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "position": [0, 9, -8], "rotation": [48, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 45, "backgroundColor": "#D0E4F4" } ] },
    { "name": "Sun", "rotation": [60, 30, 0],
      "components": [ { "type": "Light", "shadowStrength": 0.85 } ] },
    { "name": "Floor", "scale": [30, 1, 30],
      "components": [ { "type": "MeshRenderer", "shape": "Plane", "color": "#F0F0F0", "castShadows": false } ] },
    { "name": "Crate", "position": [-1.5, 0.75, 0.5], "scale": [1.5, 1.5, 1.5],
      "components": [ { "type": "MeshRenderer", "shape": "Box", "color": "#E8483C" } ] },
    { "name": "Twin", "position": [1.8, 0.75, 0.5], "scale": [1.5, 1.5, 1.5],
      "components": [ { "type": "MeshRenderer", "shape": "Box", "color": "#E8483C" } ] },
    { "name": "Label", "position": [0, 3.2, 2.5],
      "components": [ { "type": "TextLabel", "text": "$25", "fontSize": 110, "bold": true, "color": "#FFD23F" } ] },
    { "name": "Pad", "position": [-0.2, 0.02, -3.2], "rotation": [90, 0, 0], "scale": [0.01, 0.01, 0.01],
      "components": [ { "type": "RectTransform", "sizeDelta": [150, 150] }, { "type": "Canvas", "renderMode": "WorldSpace" } ],
      "children": [ { "name": "Face", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                        "sizeDelta": [0, 0] }, { "type": "Image", "color": "#FF00FF" } ] } ] },
    { "name": "HUD",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [
        { "name": "Dot",
          "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                            "anchoredPosition": [20, -20], "sizeDelta": [200, 200] },
                          { "type": "Image", "sprite": "circle", "color": "#0000FF" } ] },
        { "name": "Half", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [20, 20], "sizeDelta": [200, 200] },
          { "type": "Image", "color": "#00FF00", "fillMethod": "Horizontal", "fillAmount": 0.5 } ] },
        { "name": "Lower", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [220, 20], "sizeDelta": [200, 200] },
          { "type": "Image", "color": "#00FF00", "fillMethod": "Vertical", "fillAmount": 0.5 } ] },
        { "name": "Quarter", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [420, 20], "sizeDelta": [200, 200] },
          { "type": "Image", "color": "#00FF00", "fillMethod": "Radial360", "fillAmount": 0.25 } ] }
      ] }
  ]
})";


int Luma(const Rgb& c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

void RegisterOnce() {
  static const bool done = [] {
    Registry& r = Registry::Get();
    if (!r.Find("TextLabel")) RegisterEngineTypes(r);
    if (!r.Find("MeshRenderer")) RegisterRenderTypes(r);
    if (!r.Find("Canvas")) RegisterUiTypes(r);
    return true;
  }();
  (void)done;
}

// One offscreen render system for the suite (start-up bakes fonts and paints sprites);
// each test loads the scene afresh.
class RenderSystemPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    system_ = new RenderSystem();
    RenderSystemDef def;
    def.window.mode = WindowMode::Offscreen;
    if (!system_->Init(def)) {
      delete system_;
      system_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete system_;
    system_ = nullptr;
  }
  void SetUp() override {
    if (!system_)
      GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine (EGL with Mesa is needed); "
                      "picture checks skipped";
    RegisterOnce();
    Scene::SetActive(&scene_);
    SceneLoader::LoadText(kScene, "picture.json", scene_);
  }
  void TearDown() override {
    scene_.Clear();
    Scene::SetActive(nullptr);
  }
  PixelImage Render() {
    system_->RenderScene(scene_);
    PixelImage image;
    EXPECT_TRUE(system_->renderer().ReadPixels(image));
    return image;
  }
  glm::vec2 ScreenOf(const glm::vec3& world) const {
    return glm::vec2(WorldToScreenPoint(system_->lastCamera(), world));
  }
  MeshRenderer& RendererOf(const char* path) { return *scene_.Find(path)->GetComponent<MeshRenderer>(); }

  static RenderSystem* system_;
  Scene scene_{"picture"};
};

RenderSystem* RenderSystemPicture::system_ = nullptr;

TEST_F(RenderSystemPicture, ModelsAreLitAndShadowedWhereTheCameraPutsThem) {
  const PixelImage image = Render();
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  EXPECT_FALSE(system_->stats().defaultCamera);
  EXPECT_FALSE(system_->stats().defaultLight);
  EXPECT_EQ(system_->stats().meshRenderers, 3);

  // The crate's sunlit top shows its authored red; its side facing the camera, turned
  // away from the sun, is darker.
  const Rgb top = MeanAround(image, ScreenOf({-1.5f, 1.5f, 0.5f}));
  EXPECT_NEAR(top.r, 0xE8, 40);
  EXPECT_NEAR(top.g, 0x48, 40);
  EXPECT_NEAR(top.b, 0x3C, 40);
  const Rgb front = MeanAround(image, ScreenOf({-1.5f, 0.75f, -0.25f}));
  EXPECT_GT(front.r, front.g + 60);
  EXPECT_LT(Luma(front), Luma(top) - 15);

  // The floor beside the crate, where its shadow falls, is darker than open floor.
  const Rgb lit = MeanAround(image, ScreenOf({0.2f, 0.f, -2.f}));
  const Rgb shade = MeanAround(image, ScreenOf({-0.45f, 0.f, 1.1f}));
  EXPECT_GT(Luma(lit), 200);
  EXPECT_GT(Luma(lit), Luma(shade) + 30);
}

TEST_F(RenderSystemPicture, SetColorRecoloursOnlyThatRenderer) {
  RendererOf("Crate").SetColor(Color(0.2f, 0.8f, 0.3f, 1.f));
  const PixelImage image = Render();
  const Rgb crate = MeanAround(image, ScreenOf({-1.5f, 1.5f, 0.5f}));
  const Rgb twin = MeanAround(image, ScreenOf({1.8f, 1.5f, 0.5f}));
  EXPECT_GT(crate.g, crate.r + 60);
  EXPECT_GT(twin.r, twin.g + 60);

  // The own material follows later colour changes; the twin keeps the shared one.
  RendererOf("Crate").SetColor(Color(0.2f, 0.3f, 0.9f, 1.f));
  const Rgb recoloured = MeanAround(Render(), ScreenOf({-1.5f, 1.5f, 0.5f}));
  EXPECT_GT(recoloured.b, recoloured.g + 60);
}

TEST_F(RenderSystemPicture, WorldCanvasesLieInTheWorld) {
  const PixelImage image = Render();
  // The pad's face is flat colour where its centre projects, and ends at its edge.
  const Rgb face = MeanAround(image, ScreenOf({-0.2f, 0.02f, -3.2f}));
  EXPECT_GT(face.r, 230);
  EXPECT_LT(face.g, 30);
  EXPECT_GT(face.b, 230);
  const Rgb beside = MeanAround(image, ScreenOf({1.2f, 0.f, -3.2f}));
  EXPECT_GT(beside.g, 150);
}

TEST_F(RenderSystemPicture, TheWorldLabelIsDrawnAtItsPosition) {
  const PixelImage image = Render();
  EXPECT_EQ(system_->stats().worldLabels, 1);
  const glm::vec2 at = ScreenOf({0.f, 3.2f, 2.5f});
  int yellow = 0;
  for (int y = static_cast<int>(at.y) - 50; y < static_cast<int>(at.y) + 50; ++y)
    for (int x = static_cast<int>(at.x) - 100; x < static_cast<int>(at.x) + 100; ++x) {
      const glm::u8vec4 c = image.Pixel(x, y);
      if (c.r > 220 && c.g > 180 && c.b < 110) ++yellow;
    }
  EXPECT_GT(yellow, 800);
}

TEST_F(RenderSystemPicture, ScreenImagesShowTheirSpriteAndFill) {
  const PixelImage image = Render();
  EXPECT_EQ(system_->stats().uiImages, 5);
  const auto blue = [](Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; };
  const auto green = [](Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; };
  // The circle fills the middle of its 100-pixel box but not its corner.
  EXPECT_TRUE(blue(MeanAround(image, {60.f, 900.f})));
  EXPECT_FALSE(blue(MeanAround(image, {13.f, 947.f}, 1)));
  // Fills: quadrant centres of each 100-pixel square (left, bottom at 10 + 100 i).
  const struct {
    const char* name;
    float left;
    bool lowerLeft, upperLeft, upperRight, lowerRight;
  } cases[] = {{"horizontal half", 10.f, true, true, false, false},
               {"vertical half", 110.f, true, false, false, true},
               {"radial quarter, clockwise from the top", 210.f, false, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(green(MeanAround(image, {c.left + 25.f, 35.f})), c.lowerLeft);
    EXPECT_EQ(green(MeanAround(image, {c.left + 25.f, 85.f})), c.upperLeft);
    EXPECT_EQ(green(MeanAround(image, {c.left + 75.f, 85.f})), c.upperRight);
    EXPECT_EQ(green(MeanAround(image, {c.left + 75.f, 35.f})), c.lowerRight);
  }
}

// The start-up colour and its fade are for a window on a display: offscreen they never happen,
// so offscreen pictures (screenshots, tests) are the same with and without one.
TEST_F(RenderSystemPicture, AStartUpColourLeavesOffscreenPicturesAsTheyWere) {
  const PixelImage before = Render();
  RenderSystemDef def;
  def.window.mode = WindowMode::Offscreen;
  def.startupColor = Color(1.f, 0.f, 0.f, 1.f);
  ASSERT_TRUE(system_->Init(def));
  EXPECT_FALSE(system_->StartupFrameShownAt().has_value());
  EXPECT_FALSE(system_->IsFadingIn());
  const PixelImage after = Render();
  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  EXPECT_TRUE(after.rgba == before.rgba);
}

}  // namespace
}  // namespace eng
