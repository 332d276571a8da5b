// The 3D pass: culling, instanced batches, the soft shadow map, lit models and world text.
#include "platform/render/GlScenePass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <unordered_map>

#include "platform/render/GlApi.h"
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/ShadowFit.h"

namespace eng {
namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_normal0;
layout(location = 7) in vec4 i_normal1;
layout(location = 8) in vec4 i_normal2;
layout(location = 9) in vec4 i_color;
layout(location = 10) in vec4 i_params;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_params;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = mat3(i_normal0.xyz, i_normal1.xyz, i_normal2.xyz) * a_normal;
  v_color = i_color;
  v_params = i_params;
  gl_Position = u_viewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_params;
out vec4 fragColor;
uniform vec3 u_lightDir;
uniform vec3 u_sunColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform float u_shadowStrength;
uniform mat4 u_lightViewProj;
uniform sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;
uniform float u_shadowSoftness;
uniform int u_shadowTaps;
uniform float u_normalOffset;
uniform vec3 u_cameraPos;
uniform vec3 u_orthoForward;  // the view direction of an orthographic camera, else zero
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform float u_exposure;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
// Identity up to 0.8, then a soft shoulder towards 1: bright colours stay saturated.
vec3 shoulder(vec3 c) {
  vec3 over = max(c - vec3(0.8), vec3(0.0));
  return min(c, vec3(0.8)) + over / (vec3(1.0) + over * 5.0);
}

float sunVisibility(vec3 worldPos, vec3 n) {
  vec4 p = u_lightViewProj * vec4(worldPos + n * u_normalOffset, 1.0);
  vec3 c = p.xyz / p.w * 0.5 + 0.5;
  if (c.z > 1.0) return 1.0;
  vec2 edge = min(c.xy, vec2(1.0) - c.xy);
  float fade = clamp(min(edge.x, edge.y) * 40.0, 0.0, 1.0);
  float sum = 0.0;
  // n x n bilinear comparisons centred on the pixel (3 x 3: a smooth filter about 4 softness
  // units wide; 1: the hardware's own 2 x 2 compare).
  float centre = 0.5 * float(u_shadowTaps - 1);
  for (int y = 0; y < u_shadowTaps; ++y) {
    for (int x = 0; x < u_shadowTaps; ++x) {
      vec2 o = (vec2(float(x), float(y)) - centre) * u_shadowTexel * u_shadowSoftness;
      sum += texture(u_shadowMap, vec3(c.xy + o, c.z));
    }
  }
  return mix(1.0, sum / float(u_shadowTaps * u_shadowTaps), fade);
}

void main() {
  if (v_params.y > 0.5) {
    fragColor = v_color;
    return;
  }
  vec3 albedo = toLinear(v_color.rgb);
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
  if (v_params.x > 0.5 && ndl > 0.0) visible = sunVisibility(v_worldPos, n);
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
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
uniform mat4 u_lightViewProj;
void main() {
  gl_Position = u_lightViewProj * mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

const char* kTextVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_outline;
layout(location = 4) in vec2 a_params;
layout(location = 5) in vec2 a_local;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_outline;
out vec2 v_params;
out vec2 v_local;
void main() {
  v_uv = a_uv;
  v_local = a_local;
  v_color = a_color;
  v_outline = a_outline;
  v_params = a_params;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

}  // namespace

namespace {

const char* kTextFragmentMain = R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_outline;
in vec2 v_params;
in vec2 v_local;
out vec4 fragColor;
uniform sampler2D u_atlas;
uniform sampler2D u_image;
void main() {
  if (v_params.x > 0.5 && v_params.x < 1.5) {
    fragColor = distanceFieldColor(texture(u_atlas, v_uv).r, v_color, v_outline, v_params.y);
  } else {
    fragColor = texture(u_image, v_uv) * v_color;
    if (v_params.x > 1.5) fragColor.a *= radialFillMask(v_local, v_params.y);
  }
  if (fragColor.a < 0.004) discard;
}
)";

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

bool SphereVisible(const glm::vec4 planes[6], const glm::vec3& centre, float radius) {
  for (int i = 0; i < 6; ++i)
    if (glm::dot(glm::vec3(planes[i]), centre) + planes[i].w < -radius) return false;
  return true;
}

}  // namespace

bool GlScenePass::Init(int shadowMapSize) {
  litProgram_ = gl::BuildProgram("lit", kLitVertex, kLitFragment);
  depthProgram_ = gl::BuildProgram("shadow depth", kDepthVertex, kDepthFragment);
  textProgram_ = gl::BuildProgram("world text", kTextVertex, std::string(gl::kDistanceFieldGlsl) + gl::kRadialFillGlsl + kTextFragmentMain);
  silhouetteProgram_ = gl::BuildProgram("silhouette", kLitVertex, kSilhouetteFragment);
  if (!litProgram_ || !depthProgram_ || !textProgram_ || !silhouetteProgram_) return false;

  shadowSize_ = std::max(256, shadowMapSize);
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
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

  glGenBuffers(1, &instanceBuffer_);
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
  glBindVertexArray(0);
  return true;
}

void GlScenePass::SetShadowMapSize(int size) {
  size = std::max(256, size);
  if (size == shadowSize_ || !shadowTexture_) return;
  shadowSize_ = size;
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
}

void GlScenePass::Shutdown() {
  for (uint32_t slot = 0; slot < meshes_.size(); ++slot) RemoveMesh(slot);
  meshes_.clear();
  for (GLuint p : {litProgram_, depthProgram_, textProgram_, silhouetteProgram_})
    if (p) glDeleteProgram(p);
  litProgram_ = depthProgram_ = textProgram_ = silhouetteProgram_ = 0;
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (textBuffer_) glDeleteBuffers(1, &textBuffer_);
  if (textVao_) glDeleteVertexArrays(1, &textVao_);
  shadowFramebuffer_ = shadowTexture_ = instanceBuffer_ = textBuffer_ = textVao_ = 0;
  instanceCapacity_ = textCapacity_ = 0;
}

uint32_t GlScenePass::AddMesh(const MeshData& source) {
  uint32_t slot = 0;
  while (slot < meshes_.size() && meshes_[slot].live) ++slot;
  if (slot == meshes_.size()) meshes_.emplace_back();
  GpuMesh& m = meshes_[slot];
  m.live = true;
  m.flat = source.flatShaded;
  m.indexCount = static_cast<int>(source.indices.size());
  m.bounds = MeshBoundingSphere(source);

  // Flat meshes are welded by position: a fraction of the vertices to transform.
  m.closed = IsClosed(source);
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  const std::vector<MeshVertex>* uploadVertices = &source.vertices;
  const std::vector<uint32_t>* uploadIndices = &source.indices;
  if (m.flat) {
    std::unordered_map<std::string, uint32_t> welded;
    std::string key(sizeof(glm::vec3), '\0');
    indices.reserve(source.indices.size());
    for (uint32_t i : source.indices) {
      const glm::vec3& p = source.vertices[i].position;
      std::memcpy(key.data(), &p, sizeof p);
      const auto [it, added] = welded.emplace(key, static_cast<uint32_t>(vertices.size()));
      if (added) vertices.push_back({p, glm::vec3(0.f)});
      indices.push_back(it->second);
    }
    uploadVertices = &vertices;
    uploadIndices = &indices;
  }

  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadVertices->size() * sizeof(MeshVertex)),
               uploadVertices->data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadIndices->size() * sizeof(uint32_t)),
               uploadIndices->data(), GL_STATIC_DRAW);
  for (GLuint loc = 2; loc <= 10; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  return slot;
}

void GlScenePass::RemoveMesh(uint32_t slot) {
  if (slot >= meshes_.size() || !meshes_[slot].live) return;
  GpuMesh& m = meshes_[slot];
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  m = GpuMesh{};
}

void GlScenePass::AppendBatch(std::vector<Batch>& batches, uint32_t meshSlot) {
  const auto index = static_cast<uint32_t>(instances_.size() - 1);
  if (!batches.empty() && batches.back().meshSlot == meshSlot && batches.back().first + batches.back().count == index)
    ++batches.back().count;
  else
    batches.push_back({meshSlot, index, 1});
}

void GlScenePass::BuildBatches(const SceneInput& input, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                               RenderStats& stats) {
  const std::vector<SceneDraw>& draws = *input.draws;
  instances_.clear();
  casterBatches_.clear();
  opaqueBatches_.clear();
  foregroundBatches_.clear();
  blendedBatches_.clear();
  glm::vec4 viewPlanes[6], lightPlanes[6];
  FrustumPlanes(viewProj, viewPlanes);
  FrustumPlanes(lightViewProj, lightPlanes);

  auto instanceOf = [&](const SceneDraw& d) {
    InstanceData inst;
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(d.model));
    for (int c = 0; c < 4; ++c) inst.model[c] = d.model[c];
    for (int c = 0; c < 3; ++c) inst.normal[c] = glm::vec4(normal[c], 0.f);
    inst.color = d.color;
    inst.params = glm::vec4((d.flags & kDrawReceiveShadow) ? 1.f : 0.f, (d.flags & kDrawUnlit) ? 1.f : 0.f,
                            meshes_[d.meshSlot].flat ? 1.f : 0.f, 0.f);
    return inst;
  };
  auto worldSphere = [&](const SceneDraw& d) {
    const glm::vec4& b = meshes_[d.meshSlot].bounds;
    const float scale = std::max({glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                                  glm::length(glm::vec3(d.model[2]))});
    return glm::vec4(glm::vec3(d.model * glm::vec4(glm::vec3(b), 1.f)), b.w * scale);
  };

  // Draws sorted by mesh keep each mesh's instances together; equal meshes keep
  // submission order (a plain sort on both keys: stable_sort would allocate).
  order_.resize(draws.size());
  std::iota(order_.begin(), order_.end(), 0u);
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    return draws[a].meshSlot != draws[b].meshSlot ? draws[a].meshSlot < draws[b].meshSlot : a < b;
  });

  for (uint32_t i : order_) {
    const SceneDraw& d = draws[i];
    if (!(d.flags & kDrawCastShadow) || (d.flags & kDrawUnlit)) continue;
    const glm::vec4 s = worldSphere(d);
    if (!SphereVisible(lightPlanes, glm::vec3(s), s.w)) continue;
    instances_.push_back(instanceOf(d));
    AppendBatch(casterBatches_, d.meshSlot);
    ++stats.shadowCasters;
  }
  const glm::vec3 eye = input.camera.position, forward = input.camera.Forward();
  blended_.clear();
  for (uint32_t i : order_) {
    const SceneDraw& d = draws[i];
    const glm::vec4 s = worldSphere(d);
    if (!SphereVisible(viewPlanes, glm::vec3(s), s.w)) continue;
    ++stats.drawn;
    if (d.color.a < 0.999f) {
      blended_.push_back(i);
      continue;
    }
    instances_.push_back(instanceOf(d));
    AppendBatch((d.flags & kDrawForeground) ? foregroundBatches_ : opaqueBatches_, d.meshSlot);
  }
  depth_.resize(draws.size());
  for (uint32_t i : blended_) depth_[i] = glm::dot(glm::vec3(draws[i].model[3]) - eye, forward);
  std::sort(blended_.begin(), blended_.end(), [&](uint32_t a, uint32_t b) { return depth_[a] > depth_[b]; });
  for (uint32_t i : blended_) {
    instances_.push_back(instanceOf(draws[i]));
    blendedBatches_.push_back({draws[i].meshSlot, static_cast<uint32_t>(instances_.size() - 1), 1});
  }

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = instances_.size() * sizeof(InstanceData);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void GlScenePass::BindInstances(uint32_t firstInstance) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
  for (GLuint k = 0; k < 9; ++k)
    glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + k * sizeof(glm::vec4)));
}

void GlScenePass::DrawBatches(const std::vector<Batch>& batches, RenderStats& stats) {
  for (const Batch& b : batches) {
    const GpuMesh& m = meshes_[b.meshSlot];
    glBindVertexArray(m.vao);
    BindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

void GlScenePass::Render(const SceneInput& input, const gl::ColorTarget& target, RenderStats& stats) {
  const glm::mat4 viewProj = ViewProjectionMatrix(input.camera);
  const ShadowFrame shadow = FitShadowFrame(input.camera, input.light, shadowSize_);
  BuildBatches(input, viewProj, shadow.viewProjection, stats);

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);

  // Shadow map: closed shapes draw only their sunlit faces, open ones (quads, planes)
  // both faces.
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (!casterBatches_.empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "u_lightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(shadow.viewProjection));
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    for (const Batch& b : casterBatches_) {
      if (meshes_[b.meshSlot].closed)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      const GpuMesh& m = meshes_[b.meshSlot];
      glBindVertexArray(m.vao);
      BindInstances(b.first);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
      ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFramebuffer());
  glViewport(0, 0, target.width, target.height);
  const Color& bg = input.camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1.f);
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // The camera keeps +X on the right of the picture, which mirrors the view: front faces
  // wind clockwise on screen.
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  const LightParams& l = input.light;
  glUseProgram(litProgram_);
  auto loc = [&](const char* name) { return glGetUniformLocation(litProgram_, name); };
  glUniformMatrix4fv(loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(loc("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
  const glm::vec3 dir = glm::normalize(l.direction);
  glUniform3fv(loc("u_lightDir"), 1, glm::value_ptr(dir));
  glUniform3fv(loc("u_sunColor"), 1, glm::value_ptr(LinearColor(l.sunColor, l.sunIntensity)));
  glUniform3fv(loc("u_skyColor"), 1, glm::value_ptr(LinearColor(l.skyColor, l.ambientIntensity)));
  glUniform3fv(loc("u_groundColor"), 1, glm::value_ptr(LinearColor(l.groundColor, l.ambientIntensity)));
  glUniform3fv(loc("u_fogColor"), 1, glm::value_ptr(LinearColor(l.fogColor, 1.f)));
  glUniform2f(loc("u_fogRange"), l.fogStart, l.fogEnd);
  glUniform1f(loc("u_shadowStrength"), casterBatches_.empty() ? 0.f : glm::clamp(l.shadowStrength, 0.f, 1.f));
  glUniform2f(loc("u_shadowTexel"), 1.f / static_cast<float>(shadowSize_), 1.f / static_cast<float>(shadowSize_));
  glUniform1f(loc("u_shadowSoftness"), std::max(l.shadowSoftness, 0.25f));
  glUniform1i(loc("u_shadowTaps"), shadowTaps_);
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
        glUniform1i(glGetUniformLocation(textProgram_, "u_image"), 1);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, input.atlasTexture);
        glBindVertexArray(textVao_);
        bound = true;
      }
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : input.whiteTexture);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
      ++stats.drawCalls;
    }
    if (bound) {
      glActiveTexture(GL_TEXTURE0);
      glBindVertexArray(0);
    }
  };
  auto drawModels = [&](const std::vector<Batch>& batches, uint32_t program) {
    if (batches.empty()) return;
    glEnable(GL_CULL_FACE);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    DrawBatches(batches, stats);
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
      case SceneStep::OpaqueModels: drawModels(opaqueBatches_, litProgram_); break;
      case SceneStep::BlendedModels: drawModels(blendedBatches_, litProgram_); break;
      case SceneStep::FloorPictures: drawWorldLayer(WorldLayer::FloorPicture); break;
      case SceneStep::FloorText: drawWorldLayer(WorldLayer::FloorText); break;
      case SceneStep::Standing: drawWorldLayer(WorldLayer::Standing); break;
      case SceneStep::ForegroundSilhouette:
        if (!foregroundBatches_.empty()) {
          glUseProgram(silhouetteProgram_);
          glUniformMatrix4fv(glGetUniformLocation(silhouetteProgram_, "u_viewProj"), 1, GL_FALSE,
                             glm::value_ptr(viewProj));
          glUniform4f(glGetUniformLocation(silhouetteProgram_, "u_color"), 0.22f, 0.32f, 0.62f, 0.55f);
          // Pulled towards the camera a little, so feet on the floor leave no rim.
          glEnable(GL_POLYGON_OFFSET_FILL);
          glPolygonOffset(-2.f, -8.f);
          drawModels(foregroundBatches_, silhouetteProgram_);
          glDisable(GL_POLYGON_OFFSET_FILL);
        }
        break;
      case SceneStep::ForegroundModels: drawModels(foregroundBatches_, litProgram_); break;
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
