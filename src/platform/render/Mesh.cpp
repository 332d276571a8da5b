// Flat-shaded generation of the built-in shapes.
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends flat-shaded triangles; the normal of each follows from its winding.
class FlatBuilder {
 public:
  explicit FlatBuilder(MeshData& mesh) : mesh_(mesh) { mesh_.flatShaded = true; }

  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-10f) return;  // collapsed (a pole or a zero-size shape)
    const glm::vec3 normal = n / len;
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    mesh_.vertices.push_back({a, normal});
    mesh_.vertices.push_back({b, normal});
    mesh_.vertices.push_back({c, normal});
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
  }

  // a, b, c, d counter-clockwise seen from the front.
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A rectangle centred on centre whose front faces along cross(u, v); u and v are half sizes.
  void Face(const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v) {
    Quad(centre - u - v, centre + u - v, centre + u + v, centre - u + v);
  }

 private:
  MeshData& mesh_;
};

// Revolves a profile of (radius, y) points about the Y axis. Travelling along the profile,
// the surface faces to the right (bottom-to-top on the outside faces outward). Points
// with radius 0 close the surface with a fan.
MeshData Revolve(const std::vector<glm::vec2>& profile, int segments) {
  MeshData mesh;
  FlatBuilder b(mesh);
  segments = std::max(segments, 3);
  // A point on the axis is the one point at every angle (no -0 for a negative sine).
  auto ring = [](const glm::vec2& p, float angle) {
    return p.x == 0.f ? glm::vec3(0.f, p.y, 0.f) : glm::vec3(p.x * std::cos(angle), p.y, p.x * std::sin(angle));
  };
  // The last segment ends at angle 0 exactly, so the seam's vertices are bit-for-bit those it
  // started from and the surface welds closed (cos and sin of 2 pi are not quite 1 and 0).
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    for (int i = 0; i < segments; ++i) {
      const float a0 = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      const float a1 = i + 1 == segments ? 0.f : 2.f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
      const glm::vec3 pa = ring(profile[k], a0), pb = ring(profile[k], a1);
      const glm::vec3 pc = ring(profile[k + 1], a1), pd = ring(profile[k + 1], a0);
      b.Quad(pa, pd, pc, pb);
    }
  }
  return mesh;
}

// Quarter circle profile from angle from to angle to (radians, 0 = equator), shifted in y.
void AppendArc(std::vector<glm::vec2>& profile, float radius, float yOffset, float from, float to,
               int steps) {
  for (int j = 0; j <= steps; ++j) {
    const float phi = from + (to - from) * static_cast<float>(j) / static_cast<float>(steps);
    profile.emplace_back(radius * std::cos(phi), yOffset + radius * std::sin(phi));
  }
  // Exact zeros at the poles keep the fans closed.
  if (std::abs(from + kPi * 0.5f) < 1e-6f) profile[profile.size() - static_cast<size_t>(steps) - 1].x = 0.f;
  if (std::abs(to - kPi * 0.5f) < 1e-6f) profile.back().x = 0.f;
}

}  // namespace

MeshData MakeBox(const glm::vec3& size) {
  MeshData mesh;
  FlatBuilder b(mesh);
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
  b.Face(x, y, z);    // +X
  b.Face(-x, z, y);   // -X
  b.Face(y, z, x);    // +Y
  b.Face(-y, x, z);   // -Y
  b.Face(z, x, y);    // +Z
  b.Face(-z, y, x);   // -Z
  return mesh;
}

MeshData MakeCylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  return Revolve({{0.f, -h}, {radius, -h}, {radius, h}, {0.f, h}}, segments);
}

MeshData MakeSphere(float radius, int segments, int rings) {
  std::vector<glm::vec2> profile;
  AppendArc(profile, radius, 0.f, -kPi * 0.5f, kPi * 0.5f, std::max(rings, 2));
  return Revolve(profile, segments);
}

MeshData MakeCapsule(float radius, float height, int segments, int rings) {
  const float straight = std::max(0.f, height * 0.5f - radius);
  const int half = std::max(rings / 2, 1);
  std::vector<glm::vec2> profile;
  AppendArc(profile, radius, -straight, -kPi * 0.5f, 0.f, half);
  AppendArc(profile, radius, straight, 0.f, kPi * 0.5f, half);
  return Revolve(profile, segments);
}

MeshData MakeCone(float radius, float height, int segments) {
  const float h = height * 0.5f;
  return Revolve({{0.f, -h}, {radius, -h}, {0.f, h}}, segments);
}

MeshData MakeTorus(float ringRadius, float tubeRadius, int segments, int sides) {
  sides = std::max(sides, 3);
  std::vector<glm::vec2> profile;
  for (int j = 0; j <= sides; ++j) {
    const float phi = 2.f * kPi * static_cast<float>(j % sides) / static_cast<float>(sides) - kPi * 0.5f;
    profile.emplace_back(ringRadius + tubeRadius * std::cos(phi), tubeRadius * std::sin(phi));
  }
  return Revolve(profile, segments);
}

MeshData MakeQuad(float width, float height) {
  MeshData mesh;
  FlatBuilder(mesh).Face(glm::vec3(0.f), glm::vec3(0, height * 0.5f, 0), glm::vec3(width * 0.5f, 0, 0));
  return mesh;
}

MeshData MakePlane(float width, float depth) {
  MeshData mesh;
  FlatBuilder(mesh).Face(glm::vec3(0.f), glm::vec3(0, 0, depth * 0.5f), glm::vec3(width * 0.5f, 0, 0));
  return mesh;
}

MeshData MakePrimitive(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box: return MakeBox(glm::vec3(1.f));
    case PrimitiveShape::Cylinder: return MakeCylinder(0.5f, 1.f, 16);
    case PrimitiveShape::Sphere: return MakeSphere(0.5f, 16, 10);
    case PrimitiveShape::Capsule: return MakeCapsule(0.5f, 2.f, 16, 8);
    case PrimitiveShape::Cone: return MakeCone(0.5f, 1.f, 16);
    case PrimitiveShape::Torus: return MakeTorus(0.4f, 0.1f, 24, 8);
    case PrimitiveShape::Quad: return MakeQuad(1.f, 1.f);
    case PrimitiveShape::Plane: return MakePlane(1.f, 1.f);
  }
  return {};
}

glm::vec4 MeshBoundingSphere(const MeshData& mesh) {
  if (mesh.vertices.empty()) return glm::vec4(0.f);
  glm::vec3 lo = mesh.vertices[0].position, hi = lo;
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  const glm::vec3 centre = (lo + hi) * 0.5f;
  float r2 = 0.f;
  for (const MeshVertex& v : mesh.vertices) {
    const glm::vec3 d = v.position - centre;
    r2 = std::max(r2, glm::dot(d, d));
  }
  return glm::vec4(centre, std::sqrt(r2));
}

}  // namespace eng
