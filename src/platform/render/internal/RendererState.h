// Internal to the render module: what a Renderer holds (resources, the frame's queues, passes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/internal/GlBlitPass.h"
#include "platform/render/internal/GlFrameTimer.h"
#include "platform/render/internal/GlOverlayPass.h"
#include "platform/render/internal/GlScenePass.h"
#include "platform/render/internal/GlUtil.h"
#include "platform/render/internal/ProgramCache.h"
#include "platform/render/Renderer.h"

namespace eng {

struct Renderer::State {
  struct MeshRecord {
    uint32_t generation = 0;
    bool live = false;
    uint32_t gpuSlot = 0;
  };
  struct MaterialRecord {
    uint32_t generation = 0;
    bool live = false;
    Color color{1.f};
  };
  struct TextureRecord {
    uint32_t generation = 0;
    bool live = false;
    uint32_t glTexture = 0;
  };
  // Render targets by RenderTexture id - 1. The 3D picture and the final picture are
  // permanent; the others belong to the temporary pool.
  struct TargetRecord {
    bool live = false;
    bool temporary = false;
    bool inUse = false;
    int width = 0, height = 0;
    uint64_t lastUsedFrame = 0;
    bool window = false;  // the window's own framebuffer (no texture to sample)
    gl::ColorTarget gpu;
  };
  // A world label (glyphs laid out at submission) or a world quad, in submission order.
  struct WorldItem {
    bool text = true;
    WorldLayer layer = WorldLayer::Standing;
    size_t firstGlyph = 0, glyphCount = 0;
    WorldTextPlacement placement;
    Color color{1.f}, outlineColor{0.f};
    float outlineField = 0.f;
    SpriteQuad quad;
    uint32_t glTexture = 0;
  };

  RendererDef def;
  Window* window = nullptr;
  bool initialized = false;
  bool gpu = false;  // false headless
  int headlessWidth = 540, headlessHeight = 960;
  float widthScale = 1.f, heightScale = 1.f;
  FontLibrary fonts;
  uint32_t atlasTexture = 0;
  uint32_t whiteTexture = 0;  // 1 x 1 white, for untextured quads

  std::vector<MeshRecord> meshes;
  MeshId primitives[kPrimitiveShapeCount];
  std::vector<MaterialRecord> materials;
  std::vector<TextureRecord> textures;
  std::vector<TargetRecord> targets;
  RenderTexture sceneTarget, finalTarget;
  std::vector<std::unique_ptr<Shader>> shaders;
  ImageHook hook;
  bool warnedUnreleased = false;
  bool reportedGlError = false;

  // The frame being submitted.
  std::vector<SceneDraw> draws;
  int submitted = 0;
  std::vector<GlyphQuad> worldGlyphs;
  std::vector<WorldItem> worldItems;
  std::vector<WorldTextVertex> worldVertices;
  std::vector<WorldBatch> worldBatches;
  std::vector<OverlayVertex> overlay;
  std::vector<OverlayBatch> batches;
  std::vector<GlyphQuad> scratchGlyphs;
  bool screenClipped = false;
  int screenClip[4] = {0, 0, 0, 0};

  gl::ProgramCache programs;  // the shader programs kept between runs
  GlScenePass scenePass;
  GlOverlayPass overlayPass;
  GlBlitPass blitPass;
  GlFrameTimer timer;

  uint64_t frame = 0;
  bool hasPicture = false;
  RenderStats stats;
  std::vector<FrameTiming> timings;   // newest last, bounded
  std::vector<FrameTiming> captured;  // snapshot, newest first
  std::vector<FrameTiming> finishedTimings;  // scratch

  int ScreenWidth() const;
  int ScreenHeight() const;
  TargetRecord* Target(RenderTexture t);
  // A live record in the first free slot (its id in `id`), sized at least 1 x 1, no storage.
  TargetRecord& NewTarget(int width, int height, uint32_t& id);
  // With depth, the target is multisampled as the quality asks, its multisampled buffers at
  // least reserveWidth x reserveHeight.
  RenderTexture CreateTarget(int width, int height, bool temporary, bool withDepth, int reserveWidth = 0,
                             int reserveHeight = 0);
  // A target that is the window itself (its framebuffer 0).
  RenderTexture WindowTarget(int width, int height);
  // Whether the final picture is drawn straight into the window.
  bool DirectPicture() const;
  void DestroyTarget(uint32_t id);
  // Makes the permanent targets match the screen size and render scale.
  void EnsureFrameTargets();
  void CollectTemporaries();
  void RecordTimings(const std::vector<FrameTiming>& finished);
  // The GL texture of a live texture id, or 0.
  uint32_t GlTexture(TextureId texture) const;
  // Appends screen vertices to the current batch (or starts one for texture and clip).
  void AddOverlayBatch(uint32_t texture, uint32_t first, uint32_t count);
};

// Outline width in distance-field units for a style (the shaders' outlineWidth).
float OutlineFieldWidth(const TextStyle& style);

}  // namespace eng
