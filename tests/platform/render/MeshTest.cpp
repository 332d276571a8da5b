// The built-in shapes: closed where they should be, outward unit normals, expected sizes.
#include "platform/render/Mesh.h"

#include <cmath>

#include <gtest/gtest.h>

#include "MeshChecks.h"

namespace eng {
namespace {

struct SolidCase {
  PrimitiveShape shape;
  const char* name;
  float volume;       // of the ideal shape; low-poly ones come out a little smaller
  glm::vec3 extents;  // half sizes of the bounding box
};

const float kPi = 3.14159265f;

TEST(Mesh, SolidShapesAreClosedWithOutwardNormalsAndUnitSize) {
  const SolidCase cases[] = {
      {PrimitiveShape::Box, "box", 1.f, {0.5f, 0.5f, 0.5f}},
      {PrimitiveShape::Cylinder, "cylinder", kPi * 0.25f, {0.5f, 0.5f, 0.5f}},
      {PrimitiveShape::Sphere, "sphere", kPi / 6.f, {0.5f, 0.5f, 0.5f}},
      {PrimitiveShape::Capsule, "capsule", kPi * 0.25f + kPi / 6.f, {0.5f, 1.f, 0.5f}},
      {PrimitiveShape::Cone, "cone", kPi * 0.25f / 3.f, {0.5f, 0.5f, 0.5f}},
      {PrimitiveShape::Torus, "torus", 2.f * kPi * kPi * 0.4f * 0.01f, {0.5f, 0.1f, 0.5f}},
  };
  for (const SolidCase& k : cases) {
    SCOPED_TRACE(k.name);
    const MeshData m = MakePrimitive(k.shape);
    ExpectWellFormed(m);
    EXPECT_EQ(OpenEdges(m), 0);
    const float v = SignedVolume(m);
    EXPECT_GT(v, k.volume * 0.88f);
    EXPECT_LT(v, k.volume * 1.0001f);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& p : m.vertices) {
      lo = glm::min(lo, p.position);
      hi = glm::max(hi, p.position);
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(hi[a], k.extents[a], 0.02f);
      EXPECT_NEAR(lo[a], -k.extents[a], 0.02f);
    }
  }
}

TEST(Mesh, FlatShapesFaceTheDocumentedSide) {
  struct Case {
    PrimitiveShape shape;
    glm::vec3 normal;
  } cases[] = {{PrimitiveShape::Quad, {0.f, 0.f, -1.f}}, {PrimitiveShape::Plane, {0.f, 1.f, 0.f}}};
  for (const Case& k : cases) {
    const MeshData m = MakePrimitive(k.shape);
    ExpectWellFormed(m);
    EXPECT_EQ(m.indices.size(), 6u);
    for (const MeshVertex& v : m.vertices) EXPECT_GT(glm::dot(v.normal, k.normal), 0.999f);
  }
}

TEST(Mesh, BoundingSphereContainsEveryVertex) {
  for (int s = 0; s < kPrimitiveShapeCount; ++s) {
    const MeshData m = MakePrimitive(static_cast<PrimitiveShape>(s));
    const glm::vec4 b = MeshBoundingSphere(m);
    for (const MeshVertex& v : m.vertices) EXPECT_LE(glm::length(v.position - glm::vec3(b)), b.w + 1e-5f);
  }
}

TEST(Mesh, FewSegmentsAreRaisedToAClosedMinimum) {
  const MeshData m = MakeCylinder(1.f, 1.f, 1);
  ExpectWellFormed(m);
  EXPECT_EQ(OpenEdges(m), 0);
  EXPECT_GT(SignedVolume(m), 0.f);
}

}  // namespace
}  // namespace eng
