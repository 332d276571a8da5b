// Internal to the render module: a small CPU painter of anti-aliased flat shapes, for the
// sprites drawn by code at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace eng {

// A signed distance in drawing units: negative inside the shape, positive outside.
using Sdf = std::function<float(glm::vec2)>;

// Shapes and their combinations. Angles in degrees, counter-clockwise.
namespace sdf {
Sdf Circle(glm::vec2 centre, float radius);
Sdf Ellipse(glm::vec2 centre, glm::vec2 radii);  // close to exact for mild aspect ratios
Sdf Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius = 0.f, float angle = 0.f);
Sdf Segment(glm::vec2 a, glm::vec2 b, float halfWidth);  // a stroke with round caps
Sdf Polygon(std::vector<glm::vec2> points);            // simple polygon, any winding
Sdf Ring(glm::vec2 centre, float radius, float halfWidth);
// The part of a on the left of the directed line through p along dir.
Sdf HalfPlane(glm::vec2 p, glm::vec2 dir);
Sdf Union(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);  // rounds corners outwards (negative: shrinks)
}  // namespace sdf

// An RGBA8 picture with rows top-down, straight (not premultiplied) alpha.
struct SpriteBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Nine-slice borders in pixels (left, bottom, right, top); zero: stretch the whole picture.
  glm::vec4 border{0.f};
};

// Drawing space: x runs -1..1 across the width, y points up with the same unit and 0 in
// the middle (so a square picture spans -1..1 both ways). Shapes are composited "over"
// the picture in the order painted.
class SpritePainter {
 public:
  SpritePainter(int width, int height);

  // One pixel in drawing units.
  float Pixel() const { return pixel_; }
  void Fill(const Sdf& shape, const Color& color);
  // Makes the shape's area transparent again.
  void Cut(const Sdf& shape);
  // A character of a font file, centred on centre, its ink box `height` units high.
  bool Glyph(const std::string& fontPath, uint32_t codepoint, glm::vec2 centre, float height, const Color& color);

  // The picture, with the colour of the opaque pixels spread into the transparent ones
  // (so filtering and mipmaps never bleed black into the edges).
  SpriteBitmap Finish(const glm::vec4& border = glm::vec4(0.f));

 private:
  glm::vec2 At(int x, int y) const;
  void Blend(size_t index, const Color& color, float coverage);

  int width_, height_;
  float pixel_;
  std::vector<glm::vec4> pixels_;  // straight alpha, rows top-down
};

}  // namespace eng
