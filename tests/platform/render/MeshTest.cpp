// The built-in shapes: closed where they should be, outward unit normals, expected sizes.
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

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
  // The volumes follow from the extents: the torus has ring radius 0.4 and tube radius 0.1, so it
  // reaches 0.5 and holds 2 pi^2 * 0.4 * 0.1^2, about 0.079; the capsule is a unit-high cylinder
  // plus two half spheres, hence its half height of 1.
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
    // Flat facets inside a curved surface lose volume: a regular 12-sided prism fills about 95% of
    // its cylinder and passes, a 6-sided one about 83% and fails. The upper bound leaves room only
    // for rounding, since the box reaches its ideal volume.
    EXPECT_GT(v, k.volume * 0.88f);
    EXPECT_LT(v, k.volume * 1.0001f);
    // Starts inverted, so the first vertex replaces both corners.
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
    // ExpectWellFormed has tied each normal to its triangle's winding, so this also fixes the side
    // the winding faces.
    for (const MeshVertex& v : m.vertices) EXPECT_GT(glm::dot(v.normal, k.normal), 0.999f);
  }
}

TEST(Mesh, BoundingSphereContainsEveryVertex) {
  // The cast needs the enum values to run from 0 without gaps up to the count.
  for (int s = 0; s < kPrimitiveShapeCount; ++s) {
    const MeshData m = MakePrimitive(static_cast<PrimitiveShape>(s));
    const glm::vec4 b = MeshBoundingSphere(m);
    for (const MeshVertex& v : m.vertices) EXPECT_LE(glm::length(v.position - glm::vec3(b)), b.w + 1e-5f);
  }
}

// Directed edges with no opposite edge between bit-for-bit equal positions: the renderer welds
// and tells closed meshes (whose faces turned away it drops) by exact positions, not rounded.
int ExactOpenEdges(const MeshData& m) {
  using Key = std::array<uint32_t, 6>;
  std::map<Key, int> edges;
  auto key = [&](size_t t, int from, int to) {
    const glm::vec3& a = m.vertices[m.indices[t + static_cast<size_t>(from)]].position;
    const glm::vec3& b = m.vertices[m.indices[t + static_cast<size_t>(to)]].position;
    Key k;
    std::memcpy(k.data(), &a, sizeof a);  // bits, so that -0 and 0 differ as they do to the renderer
    std::memcpy(k.data() + 3, &b, sizeof b);
    return k;
  };
  // Stopping at t + 2 skips an incomplete last triangle and, unlike size() - 2, cannot wrap around
  // on an empty mesh.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) ++edges[key(t, k, (k + 1) % 3)];
  int open = 0;
  // Looks up each edge with its ends exchanged; a lone triangle gives 3. Unlike OpenEdges, this
  // asks only whether an opposite exists, not whether the counts match.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k)
      if (!edges.count(key(t, (k + 1) % 3, k))) ++open;
  return open;
}

// A closing vertex computed at a full turn can miss the first one by a float rounding error, which
// Weld's rounding to 1e-4 would hide.
TEST(Mesh, RoundShapesCloseExactlyAtTheirSeam) {
  for (int segments : {3, 4, 6, 8, 12, 16, 24}) {
    SCOPED_TRACE(segments);
    EXPECT_EQ(ExactOpenEdges(MakeCylinder(0.5f, 1.f, segments)), 0);
    EXPECT_EQ(ExactOpenEdges(MakeSphere(0.5f, segments, 5)), 0);
    EXPECT_EQ(ExactOpenEdges(MakeCapsule(0.5f, 2.f, segments, 4)), 0);
    EXPECT_EQ(ExactOpenEdges(MakeCone(0.5f, 1.f, segments)), 0);
    EXPECT_EQ(ExactOpenEdges(MakeTorus(0.4f, 0.1f, segments, 5)), 0);
  }
}

// One segment encloses nothing, so a positive volume shows that the count was raised.
TEST(Mesh, FewSegmentsAreRaisedToAClosedMinimum) {
  const MeshData m = MakeCylinder(1.f, 1.f, 1);
  ExpectWellFormed(m);
  EXPECT_EQ(OpenEdges(m), 0);
  EXPECT_GT(SignedVolume(m), 0.f);
}

}  // namespace
}  // namespace eng
