// Checks shared by the tests of the built-in shapes: closed surfaces, outward faces, flat normals.
#pragma once

#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

namespace eng {

using WeldKey = std::tuple<long, long, long>;

inline WeldKey Weld(const glm::vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Directed edges between welded positions that have no opposite edge: 0 for a closed,
// consistently wound surface.
inline int OpenEdges(const MeshData& m) {
  std::map<std::pair<WeldKey, WeldKey>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      const WeldKey a = Weld(m.vertices[m.indices[t + static_cast<size_t>(k)]].position);
      const WeldKey b = Weld(m.vertices[m.indices[t + static_cast<size_t>((k + 1) % 3)]].position);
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
inline float SignedVolume(const MeshData& m) {
  float v = 0.f;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3& a = m.vertices[m.indices[t]].position;
    const glm::vec3& b = m.vertices[m.indices[t + 1]].position;
    const glm::vec3& c = m.vertices[m.indices[t + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.f;
  }
  return v;
}

inline void ExpectWellFormed(const MeshData& m) {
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

}  // namespace eng
