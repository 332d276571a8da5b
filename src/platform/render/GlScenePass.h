// Internal to the render module: the 3D pass on OpenGL (shadow map, lit models, world text),
// in the order of WorldDrawOrder.h.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/GlUtil.h"
#include "platform/render/Mesh.h"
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
};

// A run of world text and quad vertices drawn with one image texture (0: text only).
struct WorldBatch {
  uint32_t texture = 0;
  uint32_t first = 0;
  uint32_t count = 0;
  WorldLayer layer = WorldLayer::Standing;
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
  // Shadow comparisons per axis: 3 (3 x 3), 2 (2 x 2) or 1 (one hardware compare).
  void SetShadowFilterTaps(int taps) { shadowTaps_ = taps < 1 ? 1 : (taps > 3 ? 3 : taps); }

  // Uploads a mesh and returns its slot; slots of removed meshes are reused.
  uint32_t AddMesh(const MeshData& mesh);
  void RemoveMesh(uint32_t slot);

  // Draws into target (its multisampled framebuffer if it has one) and resolves it.
  void Render(const SceneInput& input, const gl::ColorTarget& target, RenderStats& stats);

 private:
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    glm::vec4 bounds{0.f};  // centre, radius
    bool flat = false;      // vertices shared; face normals come from the geometry
    bool closed = false;    // a watertight surface: back faces never show
    bool live = false;
  };
  struct InstanceData {
    glm::vec4 model[4];
    glm::vec4 normal[3];
    glm::vec4 color;
    glm::vec4 params;  // x receive shadow, y unlit, z flat
  };
  struct Batch {
    uint32_t meshSlot;
    uint32_t first;
    uint32_t count;
  };

  void BuildBatches(const SceneInput& input, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                    RenderStats& stats);
  void AppendBatch(std::vector<Batch>& batches, uint32_t meshSlot);
  void BindInstances(uint32_t firstInstance) const;
  void DrawBatches(const std::vector<Batch>& batches, RenderStats& stats);

  std::vector<GpuMesh> meshes_;
  uint32_t litProgram_ = 0, depthProgram_ = 0, textProgram_ = 0, silhouetteProgram_ = 0;
  uint32_t shadowFramebuffer_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  int shadowTaps_ = 3;
  uint32_t instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  uint32_t textVao_ = 0, textBuffer_ = 0;
  size_t textCapacity_ = 0;

  // Scratch reused every frame.
  std::vector<InstanceData> instances_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> blended_;
  std::vector<float> depth_;
  std::vector<Batch> casterBatches_, opaqueBatches_, foregroundBatches_, blendedBatches_;
};

}  // namespace eng
