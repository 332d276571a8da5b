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
  static glm::mat4 Placed(const glm::vec3& at, float size) {
    return glm::scale(glm::translate(glm::mat4(1.f), at), glm::vec3(size));
  }
  // The triangles of a cut, placed by model, whose winding turns them towards the viewer (a
  // point with w 1, or the direction towards it with w 0): what the pass sends of a model.
  static int Facing(PrimitiveShape shape, int level, const glm::mat4& model, const glm::vec4& viewer) {
    const MeshData m = MakePrimitive(shape, level);
    int facing = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      glm::vec3 p[3];
      for (int k = 0; k < 3; ++k) p[k] = glm::vec3(model * glm::vec4(m.vertices[m.indices[t + static_cast<size_t>(k)]].position, 1.f));
      const glm::vec3 toViewer = viewer.w > 0.f ? glm::vec3(viewer) - p[0] : glm::vec3(viewer);
      if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), toViewer) > 0.f) ++facing;
    }
    return facing;
  }
  int TowardCamera(PrimitiveShape shape, int level, const glm::mat4& model) const {
    return Facing(shape, level, model, glm::vec4(scene_.camera.position, 1.f));
  }
  int TowardSun(PrimitiveShape shape, const glm::mat4& model) const {
    return Facing(shape, 0, model, glm::vec4(-glm::normalize(scene_.light.direction), 0.f));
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
    const glm::vec3 at(0.f, 1.f, 2.5f);
    auto triangles = [&](float size) {
      Model(shape, at, size, kRed, 0);
      return Frame().mainTriangles;
    };
    // The faces of the cut turned towards the camera: fills a third of the picture, the finest
    // cut; a few pixels, the coarsest.
    EXPECT_EQ(triangles(3.f), TowardCamera(shape, 0, Placed(at, 3.f)));
    EXPECT_EQ(triangles(0.05f), TowardCamera(shape, kDetailLevels - 1, Placed(at, 0.05f)));
    const int middle = triangles(0.6f);
    EXPECT_LT(middle, TowardCamera(shape, 0, Placed(at, 0.6f)));
    EXPECT_GT(middle, TowardCamera(shape, kDetailLevels - 1, Placed(at, 0.6f)));
  }
  // A box has one cut at every size.
  Model(PrimitiveShape::Box, glm::vec3(0.f, 1.f, 2.5f), 0.05f, kRed, 0);
  EXPECT_EQ(Frame().mainTriangles, TowardCamera(PrimitiveShape::Box, 0, Placed(glm::vec3(0.f, 1.f, 2.5f), 0.05f)));
}

TEST_F(ScenePass, WhatNeitherTheCameraNorTheShadowMapNeedsIsLeftOut) {
  const glm::vec3 behind = scene_.camera.position - scene_.camera.Forward() * 5.f;
  // A box in view sends the faces turned to the camera (its top and its front, straight ahead
  // of the camera), and to the shadow map those turned to the sun (three of six).
  const glm::vec3 inView(0.f, 0.5f, 2.5f);
  const int seen = TowardCamera(PrimitiveShape::Box, 0, Placed(inView, 1.f));
  const int sunlit = TowardSun(PrimitiveShape::Box, Placed(inView, 1.f));
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(sunlit, 6);
  struct Case {
    const char* name;
    glm::vec3 at;
    uint32_t flags;
    int mainTriangles, shadowTriangles;
  } cases[] = {
      {"in view, casting", inView, kDrawDefault, seen, sunlit},
      {"in view, casting no shadow", inView, kDrawReceiveShadow, seen, 0},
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

TEST_F(ScenePass, OpaqueModelsDrawnNearToFarKeepTheLastSubmittedOfTouchingSurfacesOnTop) {
  // Two plates in one place over a nearer and a farther block: near to far, the plates still
  // draw in the order they came, so the one submitted last is the one seen.
  const glm::vec3 at(0.f, 0.3f, 2.5f);
  for (bool blueLast : {true, false}) {
    SCOPED_TRACE(blueLast);
    Model(PrimitiveShape::Box, at + glm::vec3(0.f, 0.f, 6.f), 1.f, kRed, 0);
    Model(PrimitiveShape::Plane, at, 1.f, blueLast ? kRed : kBlue, 0);
    Model(PrimitiveShape::Plane, at, 1.f, blueLast ? kBlue : kRed, 0);
    Model(PrimitiveShape::Box, at + glm::vec3(1.5f, 0.f, -2.f), 0.5f, kRed, 0);
    Frame();
    const glm::u8vec4 seen = PixelAt(at);
    if (blueLast)
      EXPECT_GT(seen.b, seen.r + 60);
    else
      EXPECT_GT(seen.r, seen.b + 60);
  }
}

}  // namespace
}  // namespace eng
