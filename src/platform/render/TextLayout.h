// Text styles, measurement and layout into glyph quads; works without a GPU.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/TextAlign.h"
#include "platform/render/Font.h"
#include "platform/render/RenderTypes.h"

namespace eng {

// The layout's name for the vertical alignment (the same enumeration as the labels').
using TextVerticalAlign = TextVAlign;

// How a text looks. Sizes are in pixels for screen text and in world units for world text.
struct TextStyle {
  FontFace face = FontFace::Regular;
  float size = 32.f;  // em size (the font's design square); a capital is about 0.73 of it
  Color color{1.f, 1.f, 1.f, 1.f};
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  bool wrap = false;          // break lines at spaces to fit the box width
  float lineSpacing = 1.f;    // multiple of the font's line height
  float outlineWidth = 0.f;   // same unit as size; at most about 0.14 em
  Color outlineColor{0.f, 0.f, 0.f, 1.f};
};

// One glyph placed in the layout's space (y up).
struct GlyphQuad {
  glm::vec2 min{0.f}, max{0.f};
  glm::vec2 uvMin{0.f}, uvMax{0.f};
};

// Width and height of the text's block: the widest line and the lines' total height.
// wrapWidth > 0 breaks lines like a box of that width with wrap on.
glm::vec2 MeasureText(const FontLibrary& fonts, std::string_view utf8, const TextStyle& style,
                      float wrapWidth = 0.f);

// The style's size, or the smaller size at which the text's widest line (unwrapped) fits in
// boxWidth. A box of no width leaves the size as it is.
float FitTextSize(const FontLibrary& fonts, std::string_view utf8, const TextStyle& style, float boxWidth);

// Places the text inside box by the style's alignment and appends one quad per visible
// glyph to out. A box of zero size aligns the text around its corner point: Left starts
// at x, Center centres on x, Right ends at x; Top hangs below y, Middle centres on y,
// Bottom stands on y. Returns the block's rectangle.
ScreenRect LayoutText(const FontLibrary& fonts, std::string_view utf8, const TextStyle& style,
                      const ScreenRect& box, std::vector<GlyphQuad>& out);

// Decodes the UTF-8 character at text[i] and moves i past it; bad bytes read as '?'.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace eng
