// The 3D pass: culling, levels of detail, merged model draws, the soft shadow map, lit models and world text.
#include "platform/render/internal/GlScenePass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/render/internal/GlApi.h"
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/ShadowFit.h"

namespace eng {
namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;  // in the world
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_params;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;  // orthographic
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_params;
out vec3 v_shadowPos;  // in the shadow map (0..1), before the normal offset
void main() {
  v_worldPos = a_position;
  v_normal = a_normal;
  v_color = a_color;
  v_params = a_params;
  v_shadowPos = (u_lightViewProj * vec4(a_position, 1.0)).xyz * 0.5 + 0.5;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_params;
in vec3 v_shadowPos;
out vec4 fragColor;
uniform vec3 u_lightDir;
uniform vec3 u_sunColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform float u_shadowStrength;
uniform mat4 u_lightViewProj;
uniform sampler2DShadow u_shadowMap;
uniform vec2 u_shadowSpread;  // the four comparisons' offset from the pixel, in map units
uniform float u_normalOffset;
uniform vec3 u_cameraPos;
uniform vec3 u_orthoForward;  // the view direction of an orthographic camera, else zero
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform float u_exposure;

vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
// Identity up to 0.8, then a soft shoulder towards 1: bright colours stay saturated.
vec3 shoulder(vec3 c) {
  vec3 over = max(c - vec3(0.8), vec3(0.0));
  return min(c, vec3(0.8)) + over / (vec3(1.0) + over * 5.0);
}

float sunVisibility(vec3 n) {
  // The light's projection is orthographic: the offset along the normal moves the
  // interpolated position linearly.
  vec3 c = v_shadowPos + (mat3(u_lightViewProj) * n) * (0.5 * u_normalOffset);
  if (c.z > 1.0) return 1.0;
  vec2 edge = min(c.xy, vec2(1.0) - c.xy);
  float fade = clamp(min(edge.x, edge.y) * 40.0, 0.0, 1.0);
#if SHADOW_COMPARISONS == 4
  // Four bilinear comparisons around the pixel (each the hardware's own 2 x 2 compare).
  vec2 o = u_shadowSpread;
  float lit = 0.25 * (texture(u_shadowMap, vec3(c.xy - o, c.z)) + texture(u_shadowMap, vec3(c.x + o.x, c.y - o.y, c.z)) +
                      texture(u_shadowMap, vec3(c.x - o.x, c.y + o.y, c.z)) + texture(u_shadowMap, vec3(c.xy + o, c.z)));
#else
  float lit = texture(u_shadowMap, c);
#endif
  return mix(1.0, lit, fade);
}

void main() {
  if (v_params.y > 0.5) {
    fragColor = v_color;
    return;
  }
  vec3 albedo = v_color.rgb;  // linear (unlit models keep their display colour)
  vec3 n;
  if (v_params.z > 0.5) {
    // Flat meshes share vertices: the face normal is the plane of the pixel's neighbours,
    // turned towards the viewer.
    n = normalize(cross(dFdx(v_worldPos), dFdy(v_worldPos)));
    vec3 toViewer = dot(u_orthoForward, u_orthoForward) > 0.0 ? -u_orthoForward : u_cameraPos - v_worldPos;
    if (dot(n, toViewer) < 0.0) n = -n;
  } else {
    n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
  }
  float ndl = max(dot(n, -u_lightDir), 0.0);
  float visible = 1.0;
  if (v_params.x > 0.5 && ndl > 0.0) visible = sunVisibility(n);
  vec3 ambient = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5);
  vec3 sun = u_sunColor * ndl * mix(1.0, visible, u_shadowStrength);
  vec3 color = albedo * (ambient + sun) * u_exposure;
  float dist = length(v_worldPos - u_cameraPos);
  if (u_fogRange.y > u_fogRange.x) {
    float f = clamp((dist - u_fogRange.x) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
    color = mix(color, u_fogColor, f * f * 0.85);
  }
  fragColor = vec4(toDisplay(shoulder(color)), v_color.a);
}
)";

// The foreground where models hide it: one flat tint.
const char* kSilhouetteFragment = R"(
out vec4 fragColor;
uniform vec4 u_color;
void main() { fragColor = u_color; }
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;  // in the world
uniform mat4 u_lightViewProj;
void main() {
  gl_Position = u_lightViewProj * vec4(a_position, 1.0);
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

}  // namespace

namespace {

glm::vec3 LinearColor(const Color& c, float intensity) {
  return glm::pow(glm::max(glm::vec3(c), glm::vec3(0.f)), glm::vec3(2.2f)) * intensity;
}

// Planes (normal xyz, distance w) of the frustum of a view-projection matrix.
void FrustumPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
  const glm::mat4 t = glm::transpose(m);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
  for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

// True when every edge between welded positions has a matching opposite edge: the shadow
// pass may then skip the faces turned away from the sun.
bool IsClosed(const MeshData& mesh) {
  std::unordered_map<std::string, int> edges;
  std::string key(2 * sizeof(glm::vec3), '\0');
  auto edgeKey = [&](const glm::vec3& a, const glm::vec3& b) {
    std::memcpy(key.data(), &a, sizeof a);
    std::memcpy(key.data() + sizeof a, &b, sizeof b);
    return key;
  };
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k)
      ++edges[edgeKey(mesh.vertices[mesh.indices[t + static_cast<size_t>(k)]].position,
                      mesh.vertices[mesh.indices[t + static_cast<size_t>((k + 1) % 3)]].position)];
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      const auto it = edges.find(edgeKey(mesh.vertices[mesh.indices[t + static_cast<size_t>((k + 1) % 3)]].position,
                                         mesh.vertices[mesh.indices[t + static_cast<size_t>(k)]].position));
      if (it == edges.end()) return false;
    }
  return !mesh.indices.empty();
}

// How far (pixels on screen, texels in the shadow map) a coarse cut may stray from a round
// outline. Shadows are filtered over several texels and fall on the floor at a slant, so they
// allow more (6 texels: a quarter fewer shadow triangles in the busiest restaurant than at 3,
// while a tenth of a per cent of the picture's pixels change).
constexpr float kScreenStray = 1.f;
constexpr float kShadowStray = 6.f;

// How far from the pixel (in shadow texels per unit of the light's softness) the four
// comparisons of a filter sit: 0.5 for the narrow 2 x 2; 0.8 for the wide filter, whose
// shadow edges match those of nine comparisons spaced a softness unit apart to within a
// few levels on a tenth of a per cent of the picture's pixels, for less than half the cost.
float ShadowSpread(int taps) { return taps >= 3 ? 0.8f : 0.5f; }

bool SphereVisible(const glm::vec4 planes[6], const glm::vec3& centre, float radius) {
  for (int i = 0; i < 6; ++i)
    if (glm::dot(glm::vec3(planes[i]), centre) + planes[i].w < -radius) return false;
  return true;
}

}  // namespace

bool GlScenePass::Init(int shadowMapSize) {
  depthProgram_ = gl::BuildProgram("shadow depth", kDepthVertex, kDepthFragment);
  textProgram_ = gl::BuildTextProgram("world text");
  silhouetteProgram_ = gl::BuildProgram("silhouette", kLitVertex, kSilhouetteFragment);
  if (!depthProgram_ || !textProgram_ || !silhouetteProgram_) return false;

  shadowSize_ = std::max(256, shadowMapSize);
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) return false;

  glGenVertexArrays(1, &modelVao_);
  glGenBuffers(1, &modelVertexBuffer_);
  glGenBuffers(1, &modelIndexBuffer_);
  glBindVertexArray(modelVao_);
  glBindBuffer(GL_ARRAY_BUFFER, modelVertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, modelIndexBuffer_);
  const auto modelStride = static_cast<GLsizei>(sizeof(MergedVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, modelStride, reinterpret_cast<void*>(offsetof(MergedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, modelStride, reinterpret_cast<void*>(offsetof(MergedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, modelStride, reinterpret_cast<void*>(offsetof(MergedVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, modelStride, reinterpret_cast<void*>(offsetof(MergedVertex, params)));
  glBindVertexArray(0);
  glGenVertexArrays(1, &textVao_);
  glGenBuffers(1, &textBuffer_);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(WorldTextVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WorldTextVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WorldTextVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WorldTextVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(WorldTextVertex, outlineColor)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WorldTextVertex, params)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WorldTextVertex, local)));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WorldTextVertex, image)));
  glBindVertexArray(0);
  return true;
}

void GlScenePass::SetShadowMapSize(int size) {
  size = std::max(256, size);
  if (size == shadowSize_ || !shadowTexture_) return;
  shadowSize_ = size;
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
}

void GlScenePass::Shutdown() {
  for (uint32_t slot = 0; slot < meshes_.size(); ++slot) RemoveMesh(slot);
  meshes_.clear();
  for (GLuint p : {litPrograms_[0], litPrograms_[1], depthProgram_, textProgram_, silhouetteProgram_})
    if (p) glDeleteProgram(p);
  litPrograms_[0] = litPrograms_[1] = depthProgram_ = textProgram_ = silhouetteProgram_ = 0;
  litTried_[0] = litTried_[1] = false;
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (modelVertexBuffer_) glDeleteBuffers(1, &modelVertexBuffer_);
  if (modelIndexBuffer_) glDeleteBuffers(1, &modelIndexBuffer_);
  if (modelVao_) glDeleteVertexArrays(1, &modelVao_);
  if (textBuffer_) glDeleteBuffers(1, &textBuffer_);
  if (textVao_) glDeleteVertexArrays(1, &textVao_);
  shadowFramebuffer_ = shadowTexture_ = modelVertexBuffer_ = modelIndexBuffer_ = modelVao_ = textBuffer_ = textVao_ = 0;
  modelVertexCapacity_ = modelIndexCapacity_ = textCapacity_ = 0;
}

uint32_t GlScenePass::LitProgram() {
  // A program per number of comparisons, built when a filter first needs it: a run that
  // keeps one tier compiles one.
  const int variant = shadowTaps_ > 1 ? 1 : 0;
  if (!litPrograms_[variant] && !litTried_[variant]) {
    litTried_[variant] = true;
    const std::string defines = variant ? "#define SHADOW_COMPARISONS 4\n" : "#define SHADOW_COMPARISONS 1\n";
    litPrograms_[variant] = gl::BuildProgram(variant ? "lit, four shadow comparisons" : "lit, one shadow comparison",
                                             kLitVertex, defines + kLitFragment);
  }
  return litPrograms_[variant];
}

uint32_t GlScenePass::AddMesh(const MeshData& source) {
  uint32_t slot = 0;
  while (slot < meshes_.size() && meshes_[slot].live) ++slot;
  if (slot == meshes_.size()) meshes_.emplace_back();
  GpuMesh& m = meshes_[slot];
  m.live = true;
  m.flat = source.flatShaded;
  m.bounds = MeshBoundingSphere(source);

  // Flat meshes are welded by position: a fraction of the vertices to transform.
  m.closed = IsClosed(source);
  if (!m.flat) {
    m.vertices = source.vertices;
    m.indices = source.indices;
    return slot;
  }
  std::unordered_map<std::string, uint32_t> welded;
  std::string key(sizeof(glm::vec3), '\0');
  m.indices.reserve(source.indices.size());
  for (uint32_t i : source.indices) {
    const glm::vec3& p = source.vertices[i].position;
    std::memcpy(key.data(), &p, sizeof p);
    const auto [it, added] = welded.emplace(key, static_cast<uint32_t>(m.vertices.size()));
    if (added) m.vertices.push_back({p, glm::vec3(0.f)});
    m.indices.push_back(it->second);
  }
  return slot;
}

void GlScenePass::RemoveMesh(uint32_t slot) {
  if (slot < meshes_.size()) meshes_[slot] = GpuMesh{};
}

void GlScenePass::SetDetailLevels(uint32_t slot, const uint32_t (&levels)[kDetailLevels], bool roundEveryWay) {
  if (slot >= meshes_.size() || !meshes_[slot].live) return;
  for (uint32_t level : levels)
    if (level >= meshes_.size() || !meshes_[level].live) return;
  GpuMesh& m = meshes_[slot];
  m.detailed = true;
  m.roundEveryWay = roundEveryWay;
  std::copy(std::begin(levels), std::end(levels), std::begin(m.levels));
}

uint32_t GlScenePass::LevelSlot(uint32_t slot, float radius, float tolerance) const {
  const GpuMesh& m = meshes_[slot];
  return m.detailed ? m.levels[DetailLevelForRadius(radius, tolerance)] : slot;
}

void GlScenePass::AppendModel(const SceneDraw& d, uint32_t slot, Range& range, const FaceCull& cull) {
  const GpuMesh& m = meshes_[slot];
  const auto base = static_cast<uint32_t>(vertices_.size());
  const bool unlit = (d.flags & kDrawUnlit) != 0;
  const glm::vec4 params((d.flags & kDrawReceiveShadow) ? 1.f : 0.f, unlit ? 1.f : 0.f, m.flat ? 1.f : 0.f, 0.f);
  // Lit models are shaded in linear colour: converted here once per model, not per pixel.
  const glm::vec4 color = unlit ? glm::vec4(d.color) : glm::vec4(LinearColor(d.color, 1.f), d.color.a);
  // Flat meshes find their normals from the geometry; the others turn theirs with the model.
  const glm::mat3 normal = m.flat ? glm::mat3(1.f) : glm::inverseTranspose(glm::mat3(d.model));
  for (const MeshVertex& v : m.vertices)
    vertices_.push_back({glm::vec3(d.model * glm::vec4(v.position, 1.f)), m.flat ? v.normal : normal * v.normal,
                         color, params});
  if (cull.kind == FaceCull::None) {
    for (uint32_t i : m.indices) indices_.push_back(base + i);
    range.count += static_cast<uint32_t>(m.indices.size());
    return;
  }
  // The winding of the placed triangle gives its facing, as the rasteriser would find it
  // (a mirroring model turns it, as it turns the winding on screen).
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const uint32_t i0 = base + m.indices[t], i1 = base + m.indices[t + 1], i2 = base + m.indices[t + 2];
    const glm::vec3& a = vertices_[i0].position;
    const glm::vec3 n = glm::cross(vertices_[i1].position - a, vertices_[i2].position - a);
    const float facing = cull.kind == FaceCull::TowardPoint ? glm::dot(n, cull.vector - a) : -glm::dot(n, cull.vector);
    if (facing <= 0.f) continue;
    indices_.insert(indices_.end(), {i0, i1, i2});
    range.count += 3;
  }
}

void GlScenePass::DrawRange(const Range& range, bool shadow, RenderStats& stats) const {
  if (range.count == 0) return;
  glBindVertexArray(modelVao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<size_t>(range.first) * sizeof(uint32_t)));
  glBindVertexArray(0);
  ++stats.drawCalls;
  ++(shadow ? stats.shadowDrawCalls : stats.mainDrawCalls);
  (shadow ? stats.shadowTriangles : stats.mainTriangles) += static_cast<int>(range.count / 3);
}

void GlScenePass::BuildBatches(const SceneInput& input, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                               float shadowTexel, RenderStats& stats) {
  const std::vector<SceneDraw>& draws = *input.draws;
  vertices_.clear();
  indices_.clear();
  glm::vec4 viewPlanes[6], lightPlanes[6];
  FrustumPlanes(viewProj, viewPlanes);
  FrustumPlanes(lightViewProj, lightPlanes);

  auto worldSphere = [&](const SceneDraw& d) {
    const glm::vec4& b = meshes_[d.meshSlot].bounds;
    const float scale = std::max({glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                                  glm::length(glm::vec3(d.model[2]))});
    return glm::vec4(glm::vec3(d.model * glm::vec4(glm::vec3(b), 1.f)), b.w * scale);
  };

  // The radius of a draw's round outline, which its cut has to follow: around the axis (a
  // long capsule is no rounder for being long), every way for a sphere. The round unit
  // shapes are all 1 across.
  auto outlineRadius = [&](const SceneDraw& d) {
    float r = std::max(glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[2])));
    if (meshes_[d.meshSlot].roundEveryWay) r = std::max(r, glm::length(glm::vec3(d.model[1])));
    return 0.5f * r;
  };
  // Each draw's level of detail in the shadow map and on screen, or kCulled where it is
  // outside the light's or the camera's frustum. Casters much smaller than a shadow texel
  // leave no mark after filtering.
  constexpr uint32_t kCulled = UINT32_MAX;
  const auto count = static_cast<uint32_t>(draws.size());
  casterSlot_.resize(count);
  viewSlot_.resize(count);
  farDepth_.resize(count);
  const glm::vec3 eye = input.camera.position, forward = input.camera.Forward();
  for (uint32_t i = 0; i < count; ++i) {
    const SceneDraw& d = draws[i];
    const glm::vec4 s = worldSphere(d);
    const glm::vec3 centre(s);
    farDepth_[i] = glm::dot(centre - eye, forward) + s.w;
    const bool caster = (d.flags & kDrawCastShadow) && !(d.flags & kDrawUnlit) && s.w > shadowTexel * 0.5f &&
                        SphereVisible(lightPlanes, centre, s.w);
    const float round = outlineRadius(d);
    casterSlot_[i] = caster ? LevelSlot(d.meshSlot, round / shadowTexel, kShadowStray) : kCulled;
    viewSlot_[i] = SphereVisible(viewPlanes, centre, s.w)
                       ? LevelSlot(d.meshSlot, ScreenRadius(input.camera, centre, round), kScreenStray)
                       : kCulled;
  }

  // Every model of a run goes into one draw: the shadow map's closed casters (their faces
  // turned from the sun dropped) and open ones, then the opaque, foreground and translucent
  // models (their faces turned from the camera dropped). Within a run the models keep
  // submission order, except that opaque ones go near to far and translucent ones far to near.
  FaceCull towardCamera;
  towardCamera.kind = input.camera.orthographic ? FaceCull::AgainstDirection : FaceCull::TowardPoint;
  towardCamera.vector = input.camera.orthographic ? forward : eye;
  auto run = [&](Range& range, const FaceCull& cull, auto&& include) {
    range.first = static_cast<uint32_t>(indices_.size());
    range.count = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t slot = include(i);
      if (slot != kCulled) AppendModel(draws[i], slot, range, cull);
    }
  };
  auto caster = [&](bool closed) {
    return [&, closed](uint32_t i) {
      const uint32_t slot = casterSlot_[i];
      return slot != kCulled && meshes_[slot].closed == closed ? slot : kCulled;
    };
  };
  FaceCull towardSun;
  towardSun.kind = FaceCull::AgainstDirection;
  towardSun.vector = glm::normalize(input.light.direction);
  run(closedCasters_, towardSun, caster(true));
  run(openCasters_, FaceCull{}, caster(false));
  for (uint32_t i = 0; i < count; ++i) {
    if (casterSlot_[i] != kCulled) ++stats.shadowCasters;
    if (viewSlot_[i] != kCulled) ++stats.drawn;
  }
  auto blended = [&](uint32_t i) { return draws[i].color.a < 0.999f; };
  auto foreground = [&](uint32_t i) { return (draws[i].flags & kDrawForeground) != 0; };
  // A run of the models `include` takes, ordered by `before` on the depths `depthOf` gives.
  depth_.resize(count);
  auto sortedRun = [&](Range& range, auto&& include, auto&& depthOf, auto&& before) {
    order_.clear();
    for (uint32_t i = 0; i < count; ++i) {
      if (viewSlot_[i] == kCulled || !include(i)) continue;
      order_.push_back(i);
      depth_[i] = depthOf(i);
    }
    std::sort(order_.begin(), order_.end(), before);
    range.first = static_cast<uint32_t>(indices_.size());
    range.count = 0;
    for (uint32_t i : order_) AppendModel(draws[i], viewSlot_[i], range, towardCamera);
  };
  // Opaque models near to far by their farthest point, so the rasteriser's early depth test
  // skips the pixels of the floor and the walls that nearer models cover; in steps of a
  // world unit, within which submission order stands, so that touching surfaces (a pot's
  // contents level with its rim) keep the one drawn last on top. Ties by submission order,
  // as a stable sort would keep them (without its scratch buffer).
  sortedRun(
      opaque_, [&](uint32_t i) { return !blended(i) && !foreground(i); },
      [&](uint32_t i) { return std::floor(farDepth_[i]); },
      [&](uint32_t a, uint32_t b) { return depth_[a] < depth_[b] || (depth_[a] == depth_[b] && a < b); });
  run(foreground_, towardCamera, [&](uint32_t i) { return !blended(i) && foreground(i) ? viewSlot_[i] : kCulled; });
  // Translucent models far to near by their origin.
  sortedRun(
      blended_, blended, [&](uint32_t i) { return glm::dot(glm::vec3(draws[i].model[3]) - eye, forward); },
      [&](uint32_t a, uint32_t b) { return depth_[a] > depth_[b]; });

  glBindBuffer(GL_ARRAY_BUFFER, modelVertexBuffer_);
  const size_t vertexBytes = vertices_.size() * sizeof(MergedVertex);
  if (vertexBytes > modelVertexCapacity_) {
    modelVertexCapacity_ = std::max(vertexBytes, modelVertexCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(modelVertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (vertexBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices_.data());
  // The element buffer is part of the vertex array's state.
  glBindVertexArray(modelVao_);
  const size_t indexBytes = indices_.size() * sizeof(uint32_t);
  if (indexBytes > modelIndexCapacity_) {
    modelIndexCapacity_ = std::max(indexBytes, modelIndexCapacity_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(modelIndexCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (indexBytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices_.data());
  glBindVertexArray(0);
}

void GlScenePass::Render(const SceneInput& input, const gl::ColorTarget& target, RenderStats& stats) {
  const glm::mat4 viewProj = ViewProjectionMatrix(input.camera);
  const ShadowFrame shadow = FitShadowFrame(input.camera, input.light, shadowSize_);
  BuildBatches(input, viewProj, shadow.viewProjection, shadow.texelWorldSize, stats);

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);

  // Shadow map: closed shapes draw only their sunlit faces, open ones (quads, planes)
  // both faces.
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  const bool anyCasters = closedCasters_.count + openCasters_.count > 0;
  if (anyCasters) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "u_lightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(shadow.viewProjection));
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    DrawRange(closedCasters_, true, stats);
    glDisable(GL_CULL_FACE);
    DrawRange(openCasters_, true, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFramebuffer());
  glViewport(0, 0, target.width, target.height);
  const Color& bg = input.camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1.f);
  glStencilMask(0xFF);
  glClearStencil(0);
  // A multisampled twin may be larger than the picture (dynamic resolution draws into part
  // of it); it is cleared whole all the same, since a clear of a whole buffer is the driver's
  // fast path and a scissored one may draw a rectangle.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // The camera keeps +X on the right of the picture, which mirrors the view: front faces
  // wind clockwise on screen.
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  const LightParams& l = input.light;
  const uint32_t lit = LitProgram();
  glUseProgram(lit);
  auto loc = [&](const char* name) { return glGetUniformLocation(lit, name); };
  glUniformMatrix4fv(loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(loc("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
  const glm::vec3 dir = glm::normalize(l.direction);
  glUniform3fv(loc("u_lightDir"), 1, glm::value_ptr(dir));
  glUniform3fv(loc("u_sunColor"), 1, glm::value_ptr(LinearColor(l.sunColor, l.sunIntensity)));
  glUniform3fv(loc("u_skyColor"), 1, glm::value_ptr(LinearColor(l.skyColor, l.ambientIntensity)));
  glUniform3fv(loc("u_groundColor"), 1, glm::value_ptr(LinearColor(l.groundColor, l.ambientIntensity)));
  glUniform3fv(loc("u_fogColor"), 1, glm::value_ptr(LinearColor(l.fogColor, 1.f)));
  glUniform2f(loc("u_fogRange"), l.fogStart, l.fogEnd);
  glUniform1f(loc("u_shadowStrength"), !anyCasters ? 0.f : glm::clamp(l.shadowStrength, 0.f, 1.f));
  const float spread = ShadowSpread(shadowTaps_) * std::max(l.shadowSoftness, 0.25f) / static_cast<float>(shadowSize_);
  glUniform2f(loc("u_shadowSpread"), spread, spread);
  glUniform1f(loc("u_normalOffset"), shadow.texelWorldSize * 1.5f);
  glUniform3fv(loc("u_cameraPos"), 1, glm::value_ptr(input.camera.position));
  const glm::vec3 orthoForward = input.camera.orthographic ? input.camera.Forward() : glm::vec3(0.f);
  glUniform3fv(loc("u_orthoForward"), 1, glm::value_ptr(orthoForward));
  glUniform1f(loc("u_exposure"), l.exposure);
  glUniform1i(loc("u_shadowMap"), 0);

  // World text and quads go up once; each world step draws its layer's batches.
  const std::vector<WorldTextVertex>* text = input.text;
  const bool haveWorldUi = text && !text->empty() && input.textBatches;
  if (haveWorldUi) {
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    const size_t bytes = text->size() * sizeof(WorldTextVertex);
    if (bytes > textCapacity_) {
      textCapacity_ = std::max(bytes, textCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), text->data());
  }
  auto drawWorldLayer = [&](WorldLayer layer) {
    if (!haveWorldUi) return;
    bool bound = false;
    for (const WorldBatch& b : *input.textBatches) {
      if (b.layer != layer) continue;
      if (!bound) {
        glDisable(GL_CULL_FACE);
        glUseProgram(textProgram_);
        glUniformMatrix4fv(glGetUniformLocation(textProgram_, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(glGetUniformLocation(textProgram_, "u_atlas"), 0);
        const GLint units[kWorldBatchTextures] = {1, 2, 3, 4, 5, 6, 7, 8};
        glUniform1iv(glGetUniformLocation(textProgram_, "u_images"), kWorldBatchTextures, units);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, input.atlasTexture);
        glBindVertexArray(textVao_);
        bound = true;
      }
      for (int k = 0; k < std::max(b.textureCount, 1); ++k) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE1 + k));
        glBindTexture(GL_TEXTURE_2D, b.textureCount && b.textures[k] ? b.textures[k] : input.whiteTexture);
      }
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
      ++stats.drawCalls;
      ++stats.mainDrawCalls;
      stats.mainTriangles += static_cast<int>(b.count / 3);
    }
    if (bound) {
      glActiveTexture(GL_TEXTURE0);
      glBindVertexArray(0);
    }
  };
  auto drawModels = [&](const Range& range, uint32_t program) {
    if (range.count == 0 || !program) return;
    glEnable(GL_CULL_FACE);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    DrawRange(range, false, stats);
  };

  for (const SceneStepState& step : SceneSteps()) {
    if (step.depthTest == DepthTest::Off) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(step.depthTest == DepthTest::Greater ? GL_GREATER : GL_LEQUAL);
    }
    glDepthMask(step.depthWrite ? GL_TRUE : GL_FALSE);
    if (step.blend) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    if (step.eachPixelOnce) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
      glDisable(GL_STENCIL_TEST);
    }
    switch (step.step) {
      case SceneStep::OpaqueModels: drawModels(opaque_, lit); break;
      case SceneStep::BlendedModels: drawModels(blended_, lit); break;
      case SceneStep::FloorPictures: drawWorldLayer(WorldLayer::FloorPicture); break;
      case SceneStep::FloorText: drawWorldLayer(WorldLayer::FloorText); break;
      case SceneStep::Standing: drawWorldLayer(WorldLayer::Standing); break;
      case SceneStep::ForegroundSilhouette:
        if (foreground_.count > 0) {
          glUseProgram(silhouetteProgram_);
          glUniformMatrix4fv(glGetUniformLocation(silhouetteProgram_, "u_viewProj"), 1, GL_FALSE,
                             glm::value_ptr(viewProj));
          glUniform4f(glGetUniformLocation(silhouetteProgram_, "u_color"), 0.22f, 0.32f, 0.62f, 0.55f);
          // Pulled towards the camera a little, so feet on the floor leave no rim.
          glEnable(GL_POLYGON_OFFSET_FILL);
          glPolygonOffset(-2.f, -8.f);
          drawModels(foreground_, silhouetteProgram_);
          glDisable(GL_POLYGON_OFFSET_FILL);
        }
        break;
      case SceneStep::ForegroundModels: drawModels(foreground_, lit); break;
      case SceneStep::OverModels: drawWorldLayer(WorldLayer::OverModels); break;
    }
  }

  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  gl::ResolveColorTarget(target);
}

}  // namespace eng
