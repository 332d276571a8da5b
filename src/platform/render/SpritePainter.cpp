// The CPU shape painter: distance-field shapes, "over" compositing, glyph stamping and the
// colour spread into transparent pixels.
#include "platform/render/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <stb_truetype.h>

namespace eng {
namespace sdf {

// Turns shapes given as signed distance functions into an RGBA8 picture. The sdf functions return
// closures that can be nested, and Fill and Cut evaluate one at each pixel centre, turning
// distance into coverage with an edge one pixel wide. Colour gathers in a float buffer in call
// order, so a later shape lies over earlier ones and a Cut affects only what is already painted.
// Finish works on a copy of that buffer, spreads colour into empty pixels and rounds to bytes.
Sdf Circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Sdf Ellipse(glm::vec2 centre, glm::vec2 radii) {
  return [=](glm::vec2 p) {
    const glm::vec2 q = p - centre;
    const float k0 = glm::length(q / radii);
    const float k1 = glm::length(q / (radii * radii));
    // k0 is 1 on the outline, and dividing by k1 turns it into an approximate distance. With radii
    // (2, 1) and q = (4, 0), k0 is 2 and k1 is 1, giving 2. At the centre both are zero, so the
    // smaller radius stands in.
    return k1 > 1e-6f ? k0 * (k0 - 1.f) / k1 : -std::min(radii.x, radii.y);
  };
}

Sdf Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius, float angle) {
  // The angle is negated because the point is turned back into the box's own axes instead of
  // turning the box.
  const float c = std::cos(glm::radians(-angle)), s = std::sin(glm::radians(-angle));
  return [=](glm::vec2 p) {
    glm::vec2 q = p - centre;
    q = glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y);
    // The rounding stays within halfSize. With halfSize (1, 0.5), radius 0.2 and q = (1.3, 0), d
    // is (0.5, -0.3) and the result is 0.5 - 0.2 = 0.3, the true distance to the side.
    const glm::vec2 d = glm::abs(q) - halfSize + glm::vec2(cornerRadius);
    return glm::length(glm::max(d, glm::vec2(0.f))) + std::min(std::max(d.x, d.y), 0.f) - cornerRadius;
  };
}

Sdf Segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // The nearest point on the stroke as a fraction from a to b. Clamping it makes the round caps,
    // and a stroke of no length becomes a disc around a.
    const float h = len2 > 0.f ? std::clamp(glm::dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return glm::length(pa - ba * h) - halfWidth;
  };
}

Sdf Polygon(std::vector<glm::vec2> v) {
  return [v = std::move(v)](glm::vec2 p) {
    // v[0] is read at once, so the list must hold at least one point. d stays squared until the
    // return, which saves a root per edge.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const glm::vec2 e = v[j] - v[i], w = p - v[i];
      const float len2 = glm::dot(e, e);
      const glm::vec2 b = w - e * (len2 > 0.f ? std::clamp(glm::dot(w, e) / len2, 0.f, 1.f) : 0.f);
      d = std::min(d, glm::dot(b, b));
      // Each edge crossed by a ray going right from p flips inside, so the winding does not
      // matter. The first test rejects horizontal edges, which keeps the division from being by
      // zero.
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return (inside ? -1.f : 1.f) * std::sqrt(d);
  };
}

Sdf Ring(glm::vec2 centre, float radius, float halfWidth) {
  return [=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - halfWidth; };
}

Sdf HalfPlane(glm::vec2 p0, glm::vec2 dir) {
  // For dir (0, 1) this is (1, 0), so points on the right get positive distances and the left is
  // inside. dir must not be zero.
  const glm::vec2 n = glm::normalize(glm::vec2(dir.y, -dir.x));  // points to the right of dir
  return [=](glm::vec2 p) { return glm::dot(p - p0, n); };
}

Sdf Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so this is a intersected with everything but b.
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Grow(Sdf a, float by) {
  return [a = std::move(a), by](glm::vec2 p) { return a(p) - by; };
}

}  // namespace sdf

// Sizes below 1 become 1. pixels_ is declared after width_ and height_, so it can be sized from
// their clamped values.
SpritePainter::SpritePainter(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixel_(2.f / static_cast<float>(std::max(width, 1))),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), glm::vec4(0.f)) {}

glm::vec2 SpritePainter::At(int x, int y) const {
  // Half the picture's height in drawing units: a 64 by 32 picture has pixels of 1/32 and a top of
  // 0.5. The added half pixels below give pixel centres.
  const float top = static_cast<float>(height_) * 0.5f * pixel_;
  return {-1.f + (static_cast<float>(x) + 0.5f) * pixel_, top - (static_cast<float>(y) + 0.5f) * pixel_};
}

void SpritePainter::Blend(size_t index, const Color& color, float coverage) {
  glm::vec4& d = pixels_[index];
  const float sa = color.a * coverage;
  // Leaving here also keeps outA above zero for the division below.
  if (sa <= 0.f) return;
  const float outA = sa + d.a * (1.f - sa);
  // Colour is weighted by alpha and divided back to stay straight: white at 0.5 over opaque black
  // gives grey 0.5 with alpha 1.
  const glm::vec3 rgb = (glm::vec3(color) * sa + glm::vec3(d) * d.a * (1.f - sa)) / outA;
  d = glm::vec4(rgb, outA);
}

void SpritePainter::Fill(const Sdf& shape, const Color& color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // A centre on the outline gets half coverage; half a pixel inside gives 1, half a pixel
      // outside 0.
      const float coverage = std::clamp(0.5f - shape(At(x, y)) / pixel_, 0.f, 1.f);
      if (coverage > 0.f) Blend(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x), color, coverage);
    }
}

void SpritePainter::Cut(const Sdf& shape) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float coverage = std::clamp(0.5f - shape(At(x, y)) / pixel_, 0.f, 1.f);
      // Only alpha shrinks, so a partly cut edge pixel keeps its colour.
      pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)].a *= 1.f - coverage;
    }
}

// Reads the whole font file on each call. Every false return comes before the first Blend, so a
// failure leaves the picture as it was.
bool SpritePainter::Glyph(const std::string& fontPath, uint32_t codepoint, glm::vec2 centre, float height,
                          const Color& color) {
  FILE* f = std::fopen(fontPath.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> file;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (size > 0) {
    file.resize(static_cast<size_t>(size));
    if (std::fread(file.data(), 1, file.size(), f) != file.size()) file.clear();
  }
  std::fclose(f);
  stbtt_fontinfo info;
  // info keeps pointing into file, which therefore has to live until the bitmap has been made.
  if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) return false;
  const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBox(&info, glyph, &x0, &y0, &x1, &y1);
  // A character without ink, such as a space, ends here, before its height is used as a divisor.
  if (y1 <= y0 || x1 <= x0) return false;
  // Scale the ink box to the wanted height in pixels, then stamp it centred.
  const float scale = height / pixel_ / static_cast<float>(y1 - y0);
  int bw = 0, bh = 0, ox = 0, oy = 0;
  unsigned char* bitmap = stbtt_GetGlyphBitmap(&info, scale, scale, glyph, &bw, &bh, &ox, &oy);
  if (!bitmap) return false;
  const glm::vec2 topLeft = centre + glm::vec2(-static_cast<float>(bw), static_cast<float>(bh)) * 0.5f * pixel_;
  const float top = static_cast<float>(height_) * 0.5f * pixel_;
  // The inverse of the mapping in At, rounded to a whole pixel because the coverage bitmap is
  // copied without resampling.
  const int px = static_cast<int>(std::lround((topLeft.x + 1.f) / pixel_));
  const int py = static_cast<int>(std::lround((top - topLeft.y) / pixel_));
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      const int tx = px + x, ty = py + y;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const float coverage = static_cast<float>(bitmap[y * bw + x]) / 255.f;
      Blend(static_cast<size_t>(ty) * static_cast<size_t>(width_) + static_cast<size_t>(tx), color, coverage);
    }
  stbtt_FreeBitmap(bitmap, nullptr);
  return true;
}

SpriteBitmap SpritePainter::Finish(const glm::vec4& border) {
  // Spread colour outwards from covered pixels, a ring of neighbours per pass.
  std::vector<glm::vec4> spread = pixels_;
  std::vector<char> known(spread.size());
  for (size_t i = 0; i < spread.size(); ++i) known[i] = spread[i].a > 0.f;
  for (int pass = 0; pass < 64; ++pass) {
    bool changed = false;
    // Pixels filled in this pass are marked in a copy, so they do not feed their neighbours until
    // the next one and the colour grows evenly in all directions.
    std::vector<char> next = known;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
        if (known[i]) continue;
        glm::vec3 sum(0.f);
        int n = 0;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          const int nx = x + dx[k], ny = y + dy[k];
          if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
          const size_t j = static_cast<size_t>(ny) * static_cast<size_t>(width_) + static_cast<size_t>(nx);
          if (known[j]) {
            sum += glm::vec3(spread[j]);
            ++n;
          }
        }
        if (n > 0) {
          // Alpha stays 0: the pixel gains a colour for filtering but remains invisible.
          spread[i] = glm::vec4(sum / static_cast<float>(n), 0.f);
          next[i] = 1;
          changed = true;
        }
      }
    known.swap(next);
    if (!changed) break;
  }
  SpriteBitmap out;
  out.width = width_;
  out.height = height_;
  out.border = border;
  out.rgba.resize(spread.size() * 4);
  for (size_t i = 0; i < spread.size(); ++i) {
    // Pixels further than 64 steps from any paint, or all of them in an empty picture, become
    // transparent white.
    const glm::vec4 c = known[i] ? spread[i] : glm::vec4(1.f, 1.f, 1.f, 0.f);
    for (int k = 0; k < 4; ++k)
      out.rgba[i * 4 + static_cast<size_t>(k)] =
          static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f));
  }
  return out;
}

}  // namespace eng
