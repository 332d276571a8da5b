// Internal to the render module: the screen pass (text, rectangles, images) on OpenGL.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct RenderStats;

// A screen vertex in pixels (bottom-left origin).
struct OverlayVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
  glm::vec4 outlineColor;
  // x: 0 image texel times colour, 1 distance field, 2 image with a radial fill;
  // y: outline width (distance field) or the fill amount (radial).
  glm::vec2 params;
  glm::vec2 local;  // position inside the quad, 0..1 (radial fills)
};

// A run of vertices drawn with one image texture (0: none, only distance-field vertices),
// optionally clipped to a screen rectangle.
struct OverlayBatch {
  uint32_t texture = 0;
  uint32_t first = 0;
  uint32_t count = 0;
  bool clipped = false;
  int clip[4] = {0, 0, 0, 0};  // x, y, width, height in pixels
};

class GlOverlayPass {
 public:
  bool Init();
  void Shutdown();
  // Draws the batches in order over whatever the bound framebuffer holds.
  void Render(const std::vector<OverlayVertex>& vertices, const std::vector<OverlayBatch>& batches,
              uint32_t atlasTexture, int width, int height, RenderStats& stats);

 private:
  uint32_t program_ = 0;
  uint32_t vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
};

}  // namespace eng
