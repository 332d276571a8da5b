// Internal to the render module: the 3D pass on OpenGL (shadow map, lit models, world text),
// in the order of WorldDrawOrder.h.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/internal/GlUtil.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDetail.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/WorldDrawOrder.h"

namespace eng {

struct RenderStats;

// A model ready to draw: the GPU mesh slot, its world bounds and a resolved colour.
struct SceneDraw {
  uint32_t meshSlot = 0;
  glm::mat4 model{1.f};
  Color color{1.f};
  uint32_t flags = 0;
};

// A vertex of world text or of a world quad, already placed in the world.
struct WorldTextVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
  glm::vec4 outlineColor;
  // x: 0 image texel times colour, 1 distance field, 2 image with a radial fill;
  // y: outline width in distance-field units, or the fill amount.
  glm::vec2 params;
  glm::vec2 local;  // position inside the quad, 0..1 (radial fills)
  float image = 0.f;  // which of its run's image textures the image texel comes from
};

// Image textures one run of world vertices may sample: runs change texture without a draw.
constexpr int kWorldBatchTextures = 8;

// A run of world text and quad vertices of one layer drawn at once, with up to
// kWorldBatchTextures image textures (0: the white one).
struct WorldBatch {
  uint32_t textures[kWorldBatchTextures] = {};
  int textureCount = 0;
  uint32_t first = 0;
  uint32_t count = 0;
  WorldLayer layer = WorldLayer::Standing;

  // The slot of texture in this run, taken if the run has room; -1 when it is full.
  int Use(uint32_t texture) {
    for (int i = 0; i < textureCount; ++i)
      if (textures[i] == texture) return i;
    if (textureCount == kWorldBatchTextures) return -1;
    textures[textureCount] = texture;
    return textureCount++;
  }
};

struct SceneInput {
  CameraParams camera;
  LightParams light;
  const std::vector<SceneDraw>* draws = nullptr;
  const std::vector<WorldTextVertex>* text = nullptr;
  const std::vector<WorldBatch>* textBatches = nullptr;  // in drawing order, grouped by layer
  uint32_t atlasTexture = 0;
  uint32_t whiteTexture = 0;  // bound for batches without a texture
};

class GlScenePass {
 public:
  bool Init(int shadowMapSize);
  void Shutdown();
  // Re-specifies the shadow map at a new side length (at least 256).
  void SetShadowMapSize(int size);
  // The shadow filter: 3 the wide one, 2 the narrow one (both four bilinear comparisons,
  // 1.6 and 1 softness units apart), 1 one hardware compare.
  void SetShadowFilterTaps(int taps) { shadowTaps_ = taps < 1 ? 1 : (taps > 3 ? 3 : taps); }

  // Uploads a mesh and returns its slot; slots of removed meshes are reused.
  uint32_t AddMesh(const MeshData& mesh);
  void RemoveMesh(uint32_t slot);
  // Makes slot a round unit shape (1 across) with levels of detail: levels[0] is the slot
  // itself, the others its coarser cuts. Each draw of the slot then uses the coarsest level
  // the size of its outline on screen (or in the shadow map) allows: the outline round the
  // Y axis, or every way (a sphere).
  void SetDetailLevels(uint32_t slot, const uint32_t (&levels)[kDetailLevels], bool roundEveryWay);

  // Draws into target (its multisampled framebuffer if it has one) and resolves it.
  void Render(const SceneInput& input, const gl::ColorTarget& target, RenderStats& stats);

 private:
  // A mesh as the pass keeps it: flat meshes welded by position. Models are transformed
  // into the frame's merged vertices on the CPU.
  struct GpuMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    glm::vec4 bounds{0.f};  // centre, radius
    bool flat = false;      // vertices shared; face normals come from the geometry
    bool closed = false;    // a watertight surface: back faces never show
    bool live = false;
    bool detailed = false;  // has coarser levels
    bool roundEveryWay = false;
    uint32_t levels[kDetailLevels] = {};
  };
  // A vertex of the frame's models, in the world.
  struct MergedVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec4 params;  // x receive shadow, y unlit, z flat
  };
  // A run of the merged indices: one draw.
  struct Range {
    uint32_t first = 0;
    uint32_t count = 0;
  };

  void BuildBatches(const SceneInput& input, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                    float shadowTexel, RenderStats& stats);
  // The slot of the level of detail of a draw of slot whose bounding radius measures
  // `radius` pixels (or texels) with an allowed stray of `tolerance`.
  uint32_t LevelSlot(uint32_t slot, float radius, float tolerance) const;
  // The faces a run keeps: every face, the faces turned towards a point (a perspective
  // camera's eye) or those turned against a direction (an orthographic camera's view, the
  // sun's light). The others are dropped before upload, as the rasteriser would cull them.
  struct FaceCull {
    enum Kind { None, TowardPoint, AgainstDirection } kind = None;
    glm::vec3 vector{0.f};
  };
  // Appends draw d cut as mesh slot to the merged vertices, and its triangles that the cull
  // keeps to range.
  void AppendModel(const SceneDraw& d, uint32_t slot, Range& range, const FaceCull& cull);
  void DrawRange(const Range& range, bool shadow, RenderStats& stats) const;
  // The lit program of the filter in force (built on first use; 0 if it does not compile).
  uint32_t LitProgram();

  std::vector<GpuMesh> meshes_;
  uint32_t litPrograms_[2] = {};  // one comparison, four comparisons
  bool litTried_[2] = {};
  uint32_t depthProgram_ = 0, textProgram_ = 0, silhouetteProgram_ = 0;
  uint32_t shadowFramebuffer_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  int shadowTaps_ = 3;
  uint32_t modelVao_ = 0, modelVertexBuffer_ = 0, modelIndexBuffer_ = 0;
  size_t modelVertexCapacity_ = 0, modelIndexCapacity_ = 0;
  uint32_t textVao_ = 0, textBuffer_ = 0;
  size_t textCapacity_ = 0;

  // Scratch reused every frame.
  std::vector<MergedVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> casterSlot_, viewSlot_;  // per draw: the level drawn, or none (culled)
  std::vector<float> depth_;
  std::vector<float> farDepth_;  // per draw: the view depth of its bounding sphere's far side
  Range closedCasters_, openCasters_, opaque_, foreground_, blended_;
};

}  // namespace eng
