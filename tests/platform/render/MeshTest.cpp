// The built-in shapes: closed where they should be, outward unit normals, expected sizes.
#include "platform/render/Mesh.h"

#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

namespace eng {
namespace {

using Key = std::tuple<long, long, long>;

Key Weld(const glm::vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Directed edges between welded positions that have no opposite edge: 0 for a closed,
// consistently wound surface.
int OpenEdges(const MeshData& m) {
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      const Key a = Weld(m.vertices[m.indices[t + static_cast<size_t>(k)]].position);
      const Key b = Weld(m.vertices[m.indices[t + static_cast<size_t>((k + 1) % 3)]].position);
      ++edges[{a, b}];
    }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    const auto it = edges.find({edge.second, edge.first});
    if (it == edges.end() || it->second != count) ++open;
  }
  return open;
}

// Signed volume by the divergence theorem: positive when the normals face outward.
float SignedVolume(const MeshData& m) {
  float v = 0.f;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3& a = m.vertices[m.indices[t]].position;
    const glm::vec3& b = m.vertices[m.indices[t + 1]].position;
    const glm::vec3& c = m.vertices[m.indices[t + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.f;
  }
  return v;
}

void ExpectWellFormed(const MeshData& m) {
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const MeshVertex& a = m.vertices[m.indices[t]];
    const MeshVertex& b = m.vertices[m.indices[t + 1]];
    const MeshVertex& c = m.vertices[m.indices[t + 2]];
    const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    for (const MeshVertex* v : {&a, &b, &c}) {
      EXPECT_NEAR(glm::length(v->normal), 1.f, 1e-4f);
      // Flat shading: the vertex normal is the face normal of its winding.
      EXPECT_GT(glm::dot(v->normal, face), 0.999f);
    }
  }
}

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
