// Fonts: glyph metrics and the signed-distance glyph atlas, baked once from TrueType files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class ByteReader;
class ByteWriter;
enum class BakeCacheRead;

enum class FontFace { Regular, Bold };  // Bold is for headings

// One glyph, in em units (multiply by the text size in pixels); y points up from the
// baseline. The quad includes the distance-field margin.
struct GlyphInfo {
  float advance = 0.f;
  glm::vec2 quadMin{0.f}, quadMax{0.f};
  glm::vec2 uvMin{0.f}, uvMax{0.f};  // atlas coordinates, v = 0 at the first (top) row
  bool visible = false;              // false for spaces and glyphs the font lacks
};

// The metrics of one TrueType font for the characters the game uses (Latin-1 and a few
// symbols). Characters outside that set show as '?'.
class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads the file and its metrics; with bakeBitmaps also renders every glyph's distance
  // field (needed only to draw). Reports failure through the log.
  bool Load(const std::string& path, bool bakeBitmaps);
  bool IsLoaded() const { return loaded_; }

  float Ascent() const { return ascent_; }    // above the baseline, em units
  float Descent() const { return descent_; }  // below the baseline, negative
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  const GlyphInfo& Glyph(uint32_t codepoint) const;
  // Extra advance between two neighbours, em units.
  float Kerning(uint32_t left, uint32_t right) const;

  // The baked distance field of every visible glyph, in the order of Codepoints().
  struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
  };
  const std::vector<uint32_t>& Codepoints() const { return codepoints_; }
  const std::vector<Bitmap>& Bitmaps() const { return bitmaps_; }
  void SetGlyphUv(size_t index, const glm::vec2& uvMin, const glm::vec2& uvMax);
  void ReleaseBitmaps() { bitmaps_.clear(); bitmaps_.shrink_to_fit(); }

  // The metrics and glyph table as baked (no bitmaps), for the cache file; Read refuses
  // (false, font left unloaded) anything inconsistent.
  void Write(ByteWriter& out) const;
  bool Read(ByteReader& in);

  // Size in pixels of the em square the distance fields are baked at, and the margin
  // (pixels at that size) the field reaches beyond a glyph's outline.
  static constexpr float kBakeSize = 40.f;
  static constexpr int kFieldMargin = 6;

 private:
  int GlyphSlot(uint32_t codepoint) const;

  bool loaded_ = false;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.f;
  std::vector<uint32_t> codepoints_;
  std::vector<GlyphInfo> glyphs_;  // parallel to codepoints_
  std::vector<Bitmap> bitmaps_;    // parallel to codepoints_ when baked
  std::vector<int16_t> latinSlot_;  // codepoint < 256 -> slot, -1 if none
  std::vector<float> asciiKerning_; // 95 x 95 printable ASCII pairs
  GlyphInfo missing_;
};

// The two faces and their shared atlas: one 8-bit distance-field image, with a solid
// white patch for untextured rectangles. Without baking, only the metrics exist.
class FontLibrary {
 public:
  // Default files of the faces.
  static std::string DefaultPath(FontFace face);

  bool Load(bool bakeAtlas);
  bool Load(const std::string& regularPath, const std::string& boldPath, bool bakeAtlas);
  // As Load, keeping the result in the file `cachePath` between runs: a file baked from the
  // same font files by this build is read instead of baking again (a few milliseconds instead
  // of a few hundred); a missing, stale or broken one is baked anew and rewritten. An empty
  // path, or a platform without a program identity, bakes every time.
  bool Load(const std::string& regularPath, const std::string& boldPath, bool bakeAtlas,
            const std::string& cachePath);
  // What the last cached Load found in its file (Missing when it had none to read).
  BakeCacheRead LastCacheRead() const { return lastCacheRead_; }
  const Font& Get(FontFace face) const { return face == FontFace::Bold ? bold_ : regular_; }

  // The atlas, rows top-down; empty when not baked.
  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }
  // The atlas coordinate centre of the white patch.
  glm::vec2 WhiteUv() const { return whiteUv_; }
  // Frees the CPU copy of the atlas once it is on the GPU.
  void ReleaseAtlasPixels() { atlas_.clear(); atlas_.shrink_to_fit(); }

 private:
  bool PackAtlas();
  void Write(ByteWriter& out) const;
  bool Read(ByteReader& in);

  Font regular_;
  Font bold_;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  std::vector<uint8_t> atlas_;
  glm::vec2 whiteUv_{0.f};
  BakeCacheRead lastCacheRead_{};
};

}  // namespace eng
