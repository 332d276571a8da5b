// Line breaking, measurement and placement of glyph quads.
#include "platform/render/TextLayout.h"

#include <algorithm>

namespace eng {
namespace {

// Breaks UTF-8 text into lines, measures the block they form and places a quad for each visible
// glyph. Measuring and placing both walk the text through NextLine with the same wrap width, so
// the block used for alignment matches the lines that are then placed. Font metrics are multiplied
// by the style's size, and since y points up the baselines step downwards.
struct LineSpan {
  size_t begin = 0;
  size_t end = 0;   // one past the last character of the line
  size_t next = 0;  // where the following line begins
  float width = 0.f;
};

// The line that starts at start, broken at '\n' and, with wrapWidth > 0, at the last space
// that keeps it within wrapWidth (a word longer than the width gets a line of its own).
LineSpan NextLine(const Font& font, std::string_view text, size_t start, float size, float wrapWidth) {
  LineSpan line;
  line.begin = start;
  // pen moves over spaces too, while width stops at the last character that is not a space, so
  // trailing spaces do not shift aligned lines.
  float pen = 0.f, width = 0.f;
  uint32_t prev = 0;
  size_t breakAt = std::string_view::npos;
  float widthAtBreak = 0.f;
  bool overlong = false;  // a first word wider than wrapWidth: it runs to its end
  size_t i = start;
  while (i < text.size()) {
    const size_t at = i;
    const uint32_t c = NextCodepoint(text, i);
    // The character that ends the line is left out of it but skipped by next.
    if (c == '\n' || (overlong && c == ' ')) {
      line.end = at;
      line.next = i;
      line.width = width;
      return line;
    }
    if (prev) pen += font.Kerning(prev, c) * size;
    const float advance = font.Glyph(c).advance * size;
    // With advances of 10, no kerning and a wrapWidth of 35, "ab cde" reaches pen 30 before 'c';
    // 40 is too wide, so the line ends at the space with width 20. Requiring at > start gives each
    // line at least one character, so callers always move on.
    if (wrapWidth > 0.f && c != ' ' && !overlong && pen + advance > wrapWidth && at > start) {
      if (breakAt == std::string_view::npos) {
        overlong = true;
      } else {
        line.end = breakAt;
        // The space at the break is one byte long and belongs to neither line.
        line.next = breakAt + 1;
        line.width = widthAtBreak;
        return line;
      }
    }
    if (c == ' ') {
      breakAt = at;
      widthAtBreak = width;
    }
    pen += advance;
    if (c != ' ') width = pen;
    prev = c;
  }
  line.end = text.size();
  line.next = text.size();
  line.width = width;
  return line;
}

// A box of zero width also gives 0, which NextLine takes as no wrapping.
float WrapWidthFor(const TextStyle& style, float boxWidth) { return style.wrap ? boxWidth : 0.f; }

}  // namespace

// i must be below text.size(). It moves on by at least one byte even for bad input, so decoding
// loops end.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  uint32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1Fu;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0Fu;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07u;
  } else {
    ++i;
    return '?';
  }
  // The last byte needed is at i + extra; when that lies past the end, the whole remainder becomes
  // one '?'.
  if (i + static_cast<size_t>(extra) >= text.size()) {
    i = text.size();
    return '?';
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // The offending byte is not consumed, as it may start a character of its own.
      i += static_cast<size_t>(k);
      return '?';
    }
    // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives 0xE9.
    c = (c << 6) | (b & 0x3Fu);
  }
  i += static_cast<size_t>(extra) + 1;
  return c;
}

glm::vec2 MeasureText(const FontLibrary& fonts, std::string_view utf8, const TextStyle& style, float wrapWidth) {
  if (utf8.empty()) return glm::vec2(0.f);
  const Font& font = fonts.Get(style.face);
  float widest = 0.f;
  int lines = 0;
  size_t pos = 0;
  do {
    const LineSpan line = NextLine(font, utf8, pos, style.size, wrapWidth);
    widest = std::max(widest, line.width);
    ++lines;
    pos = line.next;
  } while (pos < utf8.size());
  if (utf8.back() == '\n') ++lines;  // the empty line after a final break
  return {widest, static_cast<float>(lines) * font.LineHeight() * style.size * style.lineSpacing};
}

float FitTextSize(const FontLibrary& fonts, std::string_view utf8, const TextStyle& style, float boxWidth) {
  if (boxWidth <= 0.f) return style.size;
  const float width = MeasureText(fonts, utf8, style).x;
  // Width grows in proportion to size, so one step is enough: size 32 with width 200 in a box of
  // 100 gives 16.
  return width > boxWidth ? style.size * boxWidth / width : style.size;
}

ScreenRect LayoutText(const FontLibrary& fonts, std::string_view utf8, const TextStyle& style,
                      const ScreenRect& box, std::vector<GlyphQuad>& out) {
  const Font& font = fonts.Get(style.face);
  const float wrapWidth = WrapWidthFor(style, box.width);
  const glm::vec2 block = MeasureText(fonts, utf8, style, wrapWidth);
  float top = box.y + box.height;
  // For a box from 0 to 100 and a block 40 high, top is 70 and the block spans 30 to 70.
  if (style.verticalAlign == TextVerticalAlign::Middle) top = box.y + (box.height + block.y) * 0.5f;
  if (style.verticalAlign == TextVerticalAlign::Bottom) top = box.y + block.y;
  const float lineStep = font.LineHeight() * style.size * style.lineSpacing;

  auto lineLeft = [&](float width) {
    switch (style.align) {
      case TextAlign::Center: return box.x + (box.width - width) * 0.5f;
      case TextAlign::Right: return box.x + box.width - width;
      case TextAlign::Left: break;
    }
    return box.x;
  };
  ScreenRect result{lineLeft(block.x), top - block.y, block.x, block.y};

  float baseline = top - font.Ascent() * style.size;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const LineSpan line = NextLine(font, utf8, pos, style.size, wrapWidth);
    // Each line is aligned by its own width, while the returned rectangle uses the widest.
    float pen = lineLeft(line.width);
    // Kerning starts afresh on each line, as it does in NextLine, so the pen ends where the
    // measurement did.
    uint32_t prev = 0;
    for (size_t i = line.begin; i < line.end;) {
      const uint32_t c = NextCodepoint(utf8, i);
      if (prev) pen += font.Kerning(prev, c) * style.size;
      const GlyphInfo& g = font.Glyph(c);
      if (g.visible) {
        GlyphQuad q;
        q.min = glm::vec2(pen, baseline) + g.quadMin * style.size;
        q.max = glm::vec2(pen, baseline) + g.quadMax * style.size;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        out.push_back(q);
      }
      pen += g.advance * style.size;
      prev = c;
    }
    baseline -= lineStep;
    pos = line.next;
  }
  return result;
}

}  // namespace eng
