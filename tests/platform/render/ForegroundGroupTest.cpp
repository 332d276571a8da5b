// The foreground drawn offscreen, checked on the picture: a camera-facing badge in front of
// the avatar does not hide it, a wall in front shows its silhouette, nested models count as
// the foreground, and a price on the floor reads over a ring decal laid on top of it.
#include "platform/render/ForegroundGroup.h"

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/render/RenderComponentTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiTypes.h"

namespace eng {
namespace {

// Unlit models so colours can be read exactly: a grey floor, the red hero (its body a
// grandchild of the group, like a carried plate), a blue camera-facing badge between the
// camera and the hero, an inactive grey wall at the same place, and nearer the camera a green
// floor plate with a white "888" under a black ring decal sorted after it.
const char* kScene = R"({
  "name": "foreground",
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "position": [0, 9, -8], "rotation": [48, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 45, "backgroundColor": "#D0E4F4" } ] },
    { "name": "Floor", "scale": [30, 1, 30],
      "components": [ { "type": "MeshRenderer", "shape": "Plane", "color": "#909090", "unlit": true } ] },
    { "name": "Hero", "position": [0, 0, 1], "components": [ { "type": "ForegroundGroup" } ],
      "children": [ { "name": "Hand", "children": [
        { "name": "Body", "position": [0, 0.75, 0], "scale": [1, 1.5, 1],
          "components": [ { "type": "MeshRenderer", "shape": "Box", "color": "#E8483C", "unlit": true } ] } ] } ] },
    { "name": "Badge", "position": [0, 2.4, -0.2], "scale": [0.01, 0.01, 0.01],
      "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] },
                      { "type": "Canvas", "renderMode": "WorldSpace", "faceCamera": true } ],
      "children": [ { "name": "Disc", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": "#2040FF" } ] } ] },
    { "name": "Wall", "active": false, "position": [0, 2.4, -0.2], "scale": [4, 4, 0.2],
      "components": [ { "type": "MeshRenderer", "shape": "Box", "color": "#808080", "unlit": true } ] },
    { "name": "Plate", "position": [0, 0.02, -3.5], "rotation": [90, 0, 0], "scale": [0.01, 0.01, 0.01],
      "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Canvas", "renderMode": "WorldSpace" } ],
      "children": [
        { "name": "Back", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "color": "#39B54A" } ] },
        { "name": "Price", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "TextLabel", "text": "888", "fontSize": 90, "bold": true, "color": "#FFFFFF" } ] } ] },
    { "name": "Ring", "position": [0, 0.05, -3.5], "rotation": [90, 0, 0], "scale": [0.01, 0.01, 0.01],
      "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] },
                      { "type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 10 } ],
      "children": [ { "name": "Mark", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": "#000000" } ] } ] }
  ]
})";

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

class ForegroundPicture : public ::testing::Test {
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
    if (!system_) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine; picture checks skipped";
    RegisterOnce();
    Scene::SetActive(&scene_);
    SceneLoader::LoadText(kScene, "foreground.json", scene_);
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
  glm::u8vec4 At(const PixelImage& image, const glm::vec3& world) const {
    const glm::vec3 p = WorldToScreenPoint(system_->lastCamera(), world);
    return image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  GameObject& Object(const char* path) { return *scene_.Find(path); }

  static RenderSystem* system_;
  Scene scene_{"foreground"};
};

RenderSystem* ForegroundPicture::system_ = nullptr;

const glm::vec3 kHeroCentre{0.f, 0.75f, 1.f};

TEST_F(ForegroundPicture, ABadgeInFrontOfTheForegroundDoesNotHideIt) {
  // The badge covers the hero on the screen and is nearer the camera; the hero still shows.
  const glm::u8vec4 hero = At(Render(), kHeroCentre);
  EXPECT_GT(hero.r, 200);
  EXPECT_LT(hero.b, 90);

  // The same picture without the group: the badge is drawn over an ordinary model.
  Object("Hero").GetComponent<ForegroundGroup>()->SetEnabled(false);
  EXPECT_FALSE(ForegroundGroup::Contains(Object("Hero/Hand/Body").transform()));
  const glm::u8vec4 plain = At(Render(), kHeroCentre);
  EXPECT_GT(plain.b, 200);
  EXPECT_LT(plain.r, 90);
}

TEST_F(ForegroundPicture, AWallInFrontShowsTheSilhouetteAndOnlyWhereTheForegroundIs) {
  Object("Badge").SetActive(false);
  Object("Wall").SetActive(true);
  const PixelImage image = Render();
  // Where the hero is behind the wall: the wall tinted blue. Beside it: the plain grey wall.
  const glm::u8vec4 hidden = At(image, kHeroCentre);
  const glm::u8vec4 wall = At(image, {1.6f, 2.4f, -0.3f});
  EXPECT_NEAR(wall.r, 128, 6);
  EXPECT_NEAR(wall.b, 128, 6);
  EXPECT_GT(hidden.b, hidden.r + 30);
  EXPECT_LT(hidden.r, 110);
  // The silhouette is one flat tint, however many of the hero's faces lie behind the pixel.
  const glm::u8vec4 higher = At(image, {0.f, 1.3f, 1.f});
  EXPECT_NEAR(higher.b, hidden.b, 3);
  EXPECT_NEAR(higher.r, hidden.r, 3);
}

TEST_F(ForegroundPicture, APriceOnTheFloorReadsOverARingDecalDrawnAfterItsPlate) {
  const PixelImage image = Render();
  const glm::vec3 c = WorldToScreenPoint(system_->lastCamera(), {0.f, 0.02f, -3.5f});
  int white = 0, black = 0;
  for (int y = static_cast<int>(c.y) - 40; y <= static_cast<int>(c.y) + 40; ++y)
    for (int x = static_cast<int>(c.x) - 60; x <= static_cast<int>(c.x) + 60; ++x) {
      const glm::u8vec4 p = image.Pixel(x, y);
      if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
      if (p.r < 30 && p.g < 30 && p.b < 30) ++black;
    }
  EXPECT_GT(white, 300);  // the digits
  EXPECT_GT(black, 300);  // the ring around them
}

}  // namespace
}  // namespace eng
