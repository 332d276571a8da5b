// Mesh data and the built-in low-poly shapes that templates compose into models.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct MeshVertex {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};  // unit length
};

// Triangles (three indices each), counter-clockwise seen from the side the normal faces.
// Built-in shapes are flat shaded: every triangle has its own vertices and face normal.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  // True when every normal is its triangle's face normal: the renderer may then share
  // vertices between triangles and shade each face from its geometry.
  bool flatShaded = false;
};

enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Cone, Torus, Quad, Plane };
constexpr int kPrimitiveShapeCount = 8;

// Unit shapes centred on the origin, axis of revolution along Y:
//   Box       1 x 1 x 1
//   Cylinder  diameter 1, height 1
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 (hemispheres included)
//   Cone      base diameter 1 at y = -0.5, apex at y = +0.5
//   Torus     ring radius 0.4, tube radius 0.1, lying in the XZ plane
//   Quad      1 x 1 in the XY plane, facing -Z (seen by a camera looking along +Z)
//   Plane     1 x 1 in the XZ plane, facing +Y
MeshData MakePrimitive(PrimitiveShape shape);

MeshData MakeBox(const glm::vec3& size);
MeshData MakeCylinder(float radius, float height, int segments);
MeshData MakeSphere(float radius, int segments, int rings);
MeshData MakeCapsule(float radius, float height, int segments, int rings);
MeshData MakeCone(float radius, float height, int segments);
MeshData MakeTorus(float ringRadius, float tubeRadius, int segments, int sides);
MeshData MakeQuad(float width, float height);
MeshData MakePlane(float width, float depth);

// Bounding sphere of the vertices (centre, radius), for culling.
glm::vec4 MeshBoundingSphere(const MeshData& mesh);

}  // namespace eng
