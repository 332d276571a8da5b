// An axis-aligned rectangle of the UI: position of its lower-left corner and its size.
#pragma once

#include <glm/glm.hpp>

namespace eng {

// In a rect transform's local space (canvas units, origin at its pivot) or in screen
// pixels ((0, 0) at the bottom-left of the screen), depending on who hands it out.
struct UiRect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Inclusive of the edges, so a point on the border of two rects hits both.
  bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }

  static UiRect FromMinMax(const glm::vec2& lo, const glm::vec2& hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  // The overlap of two rects; empty (zero size) when they do not overlap.
  static UiRect Intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.min(), b.min());
    const glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return FromMinMax(lo, hi);
  }
};

}  // namespace eng
