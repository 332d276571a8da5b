// Levels of detail of the round shapes: every level a closed unit shape, coarser levels with
// fewer triangles, and the level a size on screen or in the shadow map asks for.
#include "platform/render/MeshDetail.h"

#include <cmath>

#include <gtest/gtest.h>

#include "MeshChecks.h"

namespace eng {
namespace {

constexpr PrimitiveShape kRound[] = {PrimitiveShape::Cylinder, PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                                     PrimitiveShape::Cone, PrimitiveShape::Torus};

TEST(MeshDetail, EveryLevelIsTheSameClosedShapeWithFewerTrianglesThanTheOneBefore) {
  for (PrimitiveShape shape : kRound) {
    SCOPED_TRACE(static_cast<int>(shape));
    ASSERT_TRUE(HasDetailLevels(shape));
    const MeshData finest = MakePrimitive(shape);
    EXPECT_EQ(MakePrimitive(shape, 0).indices.size(), finest.indices.size());
    const glm::vec4 bounds = MeshBoundingSphere(finest);
    const float volume = SignedVolume(finest);
    size_t before = finest.indices.size() + 1;
    for (int level = 0; level < kDetailLevels; ++level) {
      SCOPED_TRACE(level);
      const MeshData m = MakePrimitive(shape, level);
      ExpectWellFormed(m);
      EXPECT_TRUE(m.flatShaded);
      EXPECT_EQ(OpenEdges(m), 0);
      EXPECT_LT(m.indices.size(), before);
      before = m.indices.size();
      // The cut lies inside the round shape and still fills most of it: the same object.
      const glm::vec4 b = MeshBoundingSphere(m);
      EXPECT_LE(b.w, bounds.w + 1e-4f);
      EXPECT_GT(b.w, bounds.w * 0.85f);
      EXPECT_LE(SignedVolume(m), volume * 1.0001f);
      EXPECT_GT(SignedVolume(m), volume * 0.3f);
    }
  }
}

TEST(MeshDetail, OtherShapesHaveOneLevel) {
  for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Quad, PrimitiveShape::Plane}) {
    EXPECT_FALSE(HasDetailLevels(shape));
    EXPECT_EQ(MakePrimitive(shape, kDetailLevels - 1).indices.size(), MakePrimitive(shape).indices.size());
  }
  // Levels out of range are clamped.
  EXPECT_EQ(MakePrimitive(PrimitiveShape::Sphere, -3).indices.size(), MakePrimitive(PrimitiveShape::Sphere).indices.size());
  EXPECT_EQ(MakePrimitive(PrimitiveShape::Sphere, 99).indices.size(),
            MakePrimitive(PrimitiveShape::Sphere, kDetailLevels - 1).indices.size());
}

TEST(MeshDetail, SmallerOutlinesTakeCoarserLevels) {
  struct Case {
    float radius, tolerance;
    int level;
  } cases[] = {
      // A circle of radius r in n segments strays r (1 - cos(pi / n)) from them.
      {0.5f, 1.f, 4},   // a speck: four segments
      {3.f, 1.f, 4},    // four stray 0.88
      {7.f, 1.f, 3},    // six stray 0.94
      {10.f, 1.f, 2},   // eight stray 0.76
      {20.f, 1.f, 1},   // twelve stray 0.68
      {40.f, 1.f, 0},
      {500.f, 1.f, 0},  // never finer than the finest
      {40.f, 4.f, 2},   // a looser tolerance allows coarser cuts: eight stray 3.04
  };
  for (const Case& c : cases) EXPECT_EQ(DetailLevelForRadius(c.radius, c.tolerance), c.level) << c.radius;
  int last = kDetailLevels - 1;
  for (float r = 0.f; r < 200.f; r += 0.5f) {
    const int level = DetailLevelForRadius(r);
    EXPECT_LE(level, last) << r;
    EXPECT_EQ(DetailLevelForRadius(r * 3.f, 3.f), level) << r;  // only the ratio counts
    last = level;
  }
}

TEST(MeshDetail, ScreenRadiusFollowsDistanceFieldOfViewAndZoom) {
  CameraParams camera;
  camera.position = glm::vec3(0.f);
  camera.rotation = glm::quat(1.f, 0.f, 0.f, 0.f);
  camera.fieldOfView = 90.f;
  camera.pixelHeight = 1000;
  const glm::vec3 ahead = camera.Forward();
  // tan(45 degrees) = 1: a radius of 1 at distance 10 covers a tenth of half the height.
  EXPECT_NEAR(ScreenRadius(camera, ahead * 10.f, 1.f), 50.f, 0.01f);
  EXPECT_NEAR(ScreenRadius(camera, ahead * 20.f, 1.f), 25.f, 0.01f);
  EXPECT_NEAR(ScreenRadius(camera, ahead * 10.f + glm::vec3(3.f, 0.f, 0.f) * glm::length(ahead), 1.f), 50.f, 0.5f);
  EXPECT_GT(ScreenRadius(camera, ahead * 0.5f, 1.f), 1e6f);   // the camera is inside it
  EXPECT_GT(ScreenRadius(camera, -ahead * 5.f, 1.f), 1e6f);   // behind: never coarsened by mistake
  camera.orthographic = true;
  camera.orthographicSize = 5.f;
  EXPECT_NEAR(ScreenRadius(camera, ahead * 10.f, 1.f), 100.f, 0.01f);
  EXPECT_NEAR(ScreenRadius(camera, ahead * 90.f, 1.f), 100.f, 0.01f);
}

}  // namespace
}  // namespace eng
