// Plain data shared by the render module's API: handles, draw items, light settings, images.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

// Colours are four floats in display (sRGB) space, 0..1, alpha last.
using Color = glm::vec4;

// A mesh registered with the renderer. Built-in shapes are registered at Init; stale or
// empty ids draw nothing.
struct MeshId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsValid() const { return generation != 0; }
  bool operator==(const MeshId& o) const { return index == o.index && generation == o.generation; }
};

// A surface material owned by the renderer: a colour shared by every draw that names it.
struct SurfaceMaterialId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsValid() const { return generation != 0; }
  bool operator==(const SurfaceMaterialId& o) const {
    return index == o.index && generation == o.generation;
  }
};

// A colour texture made from pixels (icons, sprites). Zero is "none".
struct TextureId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsValid() const { return generation != 0; }
};

// Per-draw switches (bit flags).
enum DrawFlags : uint32_t {
  kDrawCastShadow = 1u << 0,
  kDrawReceiveShadow = 1u << 1,
  kDrawUnlit = 1u << 2,  // flat colour, no light, no shadow
  // Drawn after the world UI (see WorldDrawOrder.h), with a silhouette where models hide it.
  kDrawForeground = 1u << 3,
  kDrawDefault = kDrawCastShadow | kDrawReceiveShadow,
};

// One model drawn this frame. The colour comes from the material when one is named,
// otherwise from `color`. An alpha below 1 draws the item blended after the opaque ones.
struct DrawItem {
  MeshId mesh;
  glm::mat4 model{1.f};
  SurfaceMaterialId material;
  Color color{1.f, 1.f, 1.f, 1.f};
  uint32_t flags = kDrawDefault;
};

// The scene's light: one directional sun with soft shadows, hemisphere ambient, fog.
struct LightParams {
  glm::vec3 direction = glm::normalize(glm::vec3(0.4f, -1.f, 0.55f));  // where light travels
  Color sunColor{1.f, 0.94f, 0.84f, 1.f};
  float sunIntensity = 1.f;
  Color skyColor{0.50f, 0.64f, 1.f, 1.f};       // ambient from above
  Color groundColor{0.92f, 0.78f, 0.62f, 1.f};  // ambient bounced from below
  float ambientIntensity = 0.6f;
  float shadowStrength = 0.72f;   // 0 = no shadow, 1 = only ambient light in shadow
  float shadowDistance = 60.f;    // farthest ground distance from the camera that has shadows
  float shadowGroundHeight = 0.f; // the height of the ground the shadow map is fitted to
  float shadowCasterHeight = 4.f; // the height above the ground that casters reach
  float shadowSoftness = 2.f;     // filter spread in shadow-map texels
  Color fogColor{0.86f, 0.90f, 0.96f, 1.f};
  float fogStart = 45.f;  // view distance where fog begins; fogEnd <= fogStart turns fog off
  float fogEnd = 140.f;
  float exposure = 1.f;
};

// A render target handle: a colour image of a known size. Width and height are in pixels
// and stay valid without a GPU, so image-processing logic can be run headless.
struct RenderTexture {
  uint32_t id = 0;
  int width = 0;
  int height = 0;
  bool IsValid() const { return id != 0; }
  bool operator==(const RenderTexture& o) const { return id == o.id; }
  bool operator!=(const RenderTexture& o) const { return id != o.id; }
};

// A rectangle in screen pixels; (0, 0) is the bottom-left corner of the screen.
struct ScreenRect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;
};

// How much of a sprite quad shows: the part kept grows from the left edge (Horizontal),
// from the bottom edge (Vertical), or clockwise from the top around the centre (Radial360).
enum class QuadFill { None, Horizontal, Vertical, Radial360 };

// A textured (or plain) quad: on the screen in pixels (z ignored), or in the world.
// Corners in the order lower-left, upper-left, upper-right, lower-right of the picture
// that is mapped onto it; the quad may be rotated or, in the world, lie in any plane.
struct SpriteQuad {
  glm::vec3 corners[4] = {};
  TextureId texture;                      // none: a plain colour
  Color color{1.f, 1.f, 1.f, 1.f};        // multiplies the texels
  glm::vec4 uv{0.f, 0.f, 1.f, 1.f};       // u0, v0, u1, v1 with v = 0 at the texture's top row
  QuadFill fill = QuadFill::None;
  float fillAmount = 1.f;                 // 0..1
};

// CPU and GPU time of one rendered frame, in milliseconds. GPU time is 0 where the GPU
// cannot measure it (headless, no timer queries).
struct FrameTiming {
  uint64_t frame = 0;
  double cpuFrameTime = 0.0;
  double gpuFrameTime = 0.0;
};

// An RGBA8 picture with rows stored bottom-up, so Pixel(x, y) uses screen coordinates.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  glm::u8vec4 Pixel(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

}  // namespace eng
