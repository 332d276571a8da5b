// The 3D pass on an offscreen context: runs of models as single draws that keep each model's
// colour and place, cuts that follow the size on screen, culling, and translucent order.
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshDetail.h"
#include "platform/render/Renderer.h"
#include "platform/render/SelfTestScene.h"
#include "platform/render/Window.h"
#include "OffscreenSuite.h"

namespace eng {
namespace {

class ScenePass : public OffscreenSuite {
 protected:
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine; scene pass checks skipped";
    renderer_->SetImageHook(nullptr);
    scene_ = MakeSelfTestScene(renderer_->ScreenWidth(), renderer_->ScreenHeight());
  }

  void Model(PrimitiveShape shape, const glm::vec3& at, float size, const Color& color,
             uint32_t flags = kDrawDefault) {
    const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.f), at), glm::vec3(size));
    renderer_->Submit({renderer_->Primitive(shape), m, {}, color, flags});
  }
  const RenderStats& Frame() {
    renderer_->RenderFrame(scene_.camera, scene_.light);
    return renderer_->LastFrameStats();
  }
  glm::u8vec4 PixelAt(const glm::vec3& world) {
    PixelImage image;
    EXPECT_TRUE(renderer_->ReadPixels(image));
    const glm::vec3 p = WorldToScreenPoint(scene_.camera, world);
    return image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  static int Triangles(PrimitiveShape shape, int level) {
    return static_cast<int>(MakePrimitive(shape, level).indices.size() / 3);
  }

  SelfTestScene scene_;
};


const Color kRed{0.9f, 0.1f, 0.1f, 1.f};
const Color kBlue{0.1f, 0.2f, 0.9f, 1.f};

TEST_F(ScenePass, AnyNumberOfMeshesAndColoursIsOneDrawPerRunAndKeepsEachModelsColour) {
  for (int count : {6, 120}) {
    SCOPED_TRACE(count);
    const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder};
    Model(PrimitiveShape::Plane, glm::vec3(0.f, 0.f, 2.5f), 20.f, Color(0.9f, 0.9f, 0.85f, 1.f));
    for (int i = 0; i < count; ++i)
      Model(shapes[i % 3], glm::vec3(i % 2 ? 2.f : -2.f, 0.3f, 2.5f + 0.001f * static_cast<float>(i)), 0.5f,
            i % 2 ? kBlue : kRed);
    const RenderStats& stats = Frame();
    EXPECT_EQ(stats.drawn, count + 1);
    EXPECT_EQ(stats.mainDrawCalls, 1);    // the opaque models
    EXPECT_EQ(stats.shadowDrawCalls, 2);  // closed casters, then the open floor
    const glm::u8vec4 left = PixelAt(glm::vec3(-2.f, 0.55f, 2.5f)), right = PixelAt(glm::vec3(2.f, 0.55f, 2.5f));
    EXPECT_GT(left.r, left.b + 60);
    EXPECT_GT(right.b, right.r + 60);
  }
}

TEST_F(ScenePass, ARoundShapeIsCutFinerTheLargerItShows) {
  // Sizes in world units across, at the scene's centre about 15 units from the camera.
  for (PrimitiveShape shape : {PrimitiveShape::Sphere, PrimitiveShape::Capsule, PrimitiveShape::Cylinder,
                               PrimitiveShape::Cone, PrimitiveShape::Torus}) {
    SCOPED_TRACE(static_cast<int>(shape));
    auto triangles = [&](float size) {
      Model(shape, glm::vec3(0.f, 1.f, 2.5f), size, kRed, 0);
      return Frame().mainTriangles;
    };
    EXPECT_EQ(triangles(3.f), Triangles(shape, 0));  // fills a third of the picture: the finest cut
    EXPECT_EQ(triangles(0.05f), Triangles(shape, kDetailLevels - 1));  // a few pixels: the coarsest
    const int middle = triangles(0.6f);
    EXPECT_LT(middle, Triangles(shape, 0));
    EXPECT_GT(middle, Triangles(shape, kDetailLevels - 1));
  }
  // A box has one cut at every size.
  Model(PrimitiveShape::Box, glm::vec3(0.f, 1.f, 2.5f), 0.05f, kRed, 0);
  EXPECT_EQ(Frame().mainTriangles, 12);
}

TEST_F(ScenePass, WhatNeitherTheCameraNorTheShadowMapNeedsIsLeftOut) {
  const glm::vec3 behind = scene_.camera.position - scene_.camera.Forward() * 5.f;
  struct Case {
    const char* name;
    glm::vec3 at;
    uint32_t flags;
    int mainTriangles, shadowTriangles;
  } cases[] = {
      {"in view, casting", {0.f, 0.5f, 2.5f}, kDrawDefault, 12, 12},
      {"in view, casting no shadow", {0.f, 0.5f, 2.5f}, kDrawReceiveShadow, 12, 0},
      {"behind the camera", behind, kDrawReceiveShadow, 0, 0},
      {"far beside the view", {400.f, 0.5f, 2.5f}, kDrawDefault, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model(PrimitiveShape::Box, c.at, 1.f, kRed, c.flags);
    const RenderStats& stats = Frame();
    EXPECT_EQ(stats.mainTriangles, c.mainTriangles);
    EXPECT_EQ(stats.shadowTriangles, c.shadowTriangles);
  }
}

TEST_F(ScenePass, TranslucentModelsDrawFarToNearWhateverTheirSubmissionOrder) {
  // Two half-transparent boxes on the camera's line of sight, the near one submitted first.
  const glm::vec3 eye = scene_.camera.position, forward = scene_.camera.Forward();
  const glm::vec3 nearBox = eye + forward * 8.f, farBox = eye + forward * 11.f;
  std::vector<glm::u8vec4> seen;
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst);
    const Color red(0.95f, 0.05f, 0.05f, 0.6f), blue(0.05f, 0.05f, 0.95f, 0.6f);
    if (nearFirst) Model(PrimitiveShape::Box, nearBox, 0.8f, red, 0);
    Model(PrimitiveShape::Box, farBox, 0.8f, blue, 0);
    if (!nearFirst) Model(PrimitiveShape::Box, nearBox, 0.8f, red, 0);
    EXPECT_EQ(Frame().mainDrawCalls, 1);
    seen.push_back(PixelAt(nearBox));
  }
  // The same picture either way, with the near red one over the far blue one.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[0][k], seen[1][k], 2);
  EXPECT_GT(seen[0].r, seen[0].b + 20);
}

}  // namespace
}  // namespace eng
