// Font loading with stb_truetype: metrics, kerning, distance fields and the shared atlas.
#include "platform/render/Font.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <stb_truetype.h>

#include "platform/Log.h"
#include "platform/render/BakeCache.h"

namespace eng {
namespace {

// Raise when the baking changes in a way the program identity would not show (it always does
// on desktop builds; this guards other platforms' future caches).
constexpr uint32_t kBakeVersion = 1;
// Limits what Read accepts from a cache file; Load itself adds at most 210 glyphs per face.
constexpr uint32_t kMaxCachedGlyphs = 4096;
constexpr int kMaxAtlasSide = 8192;

constexpr uint32_t kExtraCodepoints[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
    0x2191, 0x2192, 0x2193, 0x2212, 0x2605, 0x2665, 0x2713, 0x2715, 0x221E};

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  // Covers both a failed ftell (-1) and an empty file.
  if (size <= 0) {
    std::fclose(f);
    return false;
  }
  out.resize(static_cast<size_t>(size));
  const size_t read = std::fread(out.data(), 1, out.size(), f);
  std::fclose(f);
  return read == out.size();
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, bool bakeBitmaps) {
  loaded_ = false;
  codepoints_.clear();
  glyphs_.clear();
  bitmaps_.clear();
  // stb_truetype reads from this buffer through info and keeps no copy, so everything needed from
  // the font is extracted before Load returns.
  std::vector<unsigned char> file;
  stbtt_fontinfo info;
  if (!ReadFile(path, file) || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
    Log::Error("cannot read font " + path);
    return false;
  }
  // Scales font units so that one em is 1; all stored metrics are in ems and are multiplied by the
  // text size when used.
  const float em = stbtt_ScaleForMappingEmToPixels(&info, 1.f);
  const float bakeScale = em * kBakeSize;
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = static_cast<float>(asc) * em;
  descent_ = static_cast<float>(desc) * em;
  lineGap_ = static_cast<float>(gap) * em;

  std::vector<uint32_t> wanted;
  // Printable ASCII and the upper Latin-1 range; the control codes from 127 to 159 are left out.
  for (uint32_t c = 32; c < 127; ++c) wanted.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) wanted.push_back(c);
  wanted.insert(wanted.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));

  latinSlot_.assign(256, -1);
  for (uint32_t c : wanted) {
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    // Index 0 means the font lacks the character, which then falls back to the missing glyph.
    // Space is kept regardless, because its advance is needed.
    if (index == 0 && c != ' ') continue;
    GlyphInfo g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * em;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, bakeScale, bakeScale, &x0, &y0, &x1, &y1);
    Bitmap bitmap;
    if (x1 > x0 && y1 > y0) {
      // Glyphs without an outline, such as space, stay invisible and keep only their advance.
      g.visible = true;
      const float m = static_cast<float>(kFieldMargin);
      // Bitmap boxes are y-down; the quad is y-up from the baseline.
      g.quadMin = glm::vec2(static_cast<float>(x0) - m, -static_cast<float>(y1) - m) / kBakeSize;
      g.quadMax = glm::vec2(static_cast<float>(x1) + m, -static_cast<float>(y0) + m) / kBakeSize;
      if (bakeBitmaps) {
        int w = 0, h = 0, xo = 0, yo = 0;
        // The outline is stored as 128 and the value falls to 0 at kFieldMargin pixels outside it;
        // half the margin out it is 64. The image includes the margin on each side, which is why
        // the quad was widened by the same amount.
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, bakeScale, index, kFieldMargin, 128,
                                               128.f / static_cast<float>(kFieldMargin), &w, &h, &xo, &yo);
        if (sdf) {
          bitmap.width = w;
          bitmap.height = h;
          bitmap.pixels.assign(sdf, sdf + static_cast<size_t>(w) * static_cast<size_t>(h));
          stbtt_FreeSDF(sdf, nullptr);
        }
      }
    }
    // Filled before the push, so the current size is the slot this glyph is about to get.
    if (c < 256) latinSlot_[c] = static_cast<int16_t>(codepoints_.size());
    codepoints_.push_back(c);
    glyphs_.push_back(g);
    // Pushed for invisible glyphs too, as an empty bitmap, so that a bitmap and its glyph share
    // one index; PackAtlas relies on that.
    if (bakeBitmaps) bitmaps_.push_back(std::move(bitmap));
  }

  // One row of 95 entries per left character: "AV" is at (65 - 32) * 95 + (86 - 32) = 3189.
  asciiKerning_.assign(95 * 95, 0.f);
  for (uint32_t a = 32; a < 127; ++a)
    for (uint32_t b = 32; b < 127; ++b)
      asciiKerning_[(a - 32) * 95 + (b - 32)] =
          static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b))) * em;

  // The question mark stands in for characters the font does not have.
  const int q = GlyphSlot('?');
  if (q >= 0) missing_ = glyphs_[static_cast<size_t>(q)];
  loaded_ = true;
  return true;
}

int Font::GlyphSlot(uint32_t codepoint) const {
  // Latin-1 uses a direct table; the few characters beyond it are searched one by one. Both give
  // -1 for a missing character, also before the first load.
  if (codepoint < 256) return latinSlot_.empty() ? -1 : latinSlot_[codepoint];
  const auto it = std::find(codepoints_.begin(), codepoints_.end(), codepoint);
  return it == codepoints_.end() ? -1 : static_cast<int>(it - codepoints_.begin());
}

const GlyphInfo& Font::Glyph(uint32_t codepoint) const {
  const int slot = GlyphSlot(codepoint);
  return slot >= 0 ? glyphs_[static_cast<size_t>(slot)] : missing_;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  if (left < 32 || left > 126 || right < 32 || right > 126 || asciiKerning_.empty()) return 0.f;
  return asciiKerning_[(left - 32) * 95 + (right - 32)];
}

// The order must match Read exactly. The Latin table and the missing glyph are not written, since
// Read derives them again. Glyphs carry their atlas coordinates, so write only after packing.
void Font::Write(ByteWriter& out) const {
  out.Put(ascent_);
  out.Put(descent_);
  out.Put(lineGap_);
  out.PutArray(codepoints_);
  out.PutArray(glyphs_);
  out.PutArray(asciiKerning_);
}

bool Font::Read(ByteReader& in) {
  loaded_ = false;
  bitmaps_.clear();
  // The limits are checked before memory is allocated, and the two glyph arrays must have equal
  // length because they share indices.
  if (!in.Get(ascent_) || !in.Get(descent_) || !in.Get(lineGap_) || !in.GetArray(codepoints_, kMaxCachedGlyphs) ||
      !in.GetArray(glyphs_, kMaxCachedGlyphs) || !in.GetArray(asciiKerning_, 95 * 95) ||
      glyphs_.size() != codepoints_.size() || asciiKerning_.size() != 95 * 95)
    return false;
  // Codepoints come from the file, so the range test below keeps larger ones out of the 256-entry
  // table.
  latinSlot_.assign(256, -1);
  for (size_t i = 0; i < codepoints_.size(); ++i)
    if (codepoints_[i] < 256) latinSlot_[codepoints_[i]] = static_cast<int16_t>(i);
  missing_ = GlyphInfo{};
  const int q = GlyphSlot('?');
  if (q >= 0) missing_ = glyphs_[static_cast<size_t>(q)];
  loaded_ = true;
  return true;
}

void Font::SetGlyphUv(size_t index, const glm::vec2& uvMin, const glm::vec2& uvMax) {
  glyphs_[index].uvMin = uvMin;
  glyphs_[index].uvMax = uvMax;
  // missing_ is a copy, so it needs the new coordinates as well.
  if (codepoints_[index] == '?') missing_ = glyphs_[index];
}

std::string FontLibrary::DefaultPath(FontFace face) {
  return face == FontFace::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool FontLibrary::Load(bool bakeAtlas) {
  return Load(DefaultPath(FontFace::Regular), DefaultPath(FontFace::Bold), bakeAtlas);
}

bool FontLibrary::Load(const std::string& regularPath, const std::string& boldPath, bool bakeAtlas) {
  // Both faces are loaded even if the first fails, so each unreadable font is logged; one loaded
  // face is enough to build an atlas.
  const bool regularOk = regular_.Load(regularPath, bakeAtlas);
  const bool boldOk = bold_.Load(boldPath, bakeAtlas);
  const bool ok = regularOk && boldOk;
  if (bakeAtlas && (regular_.IsLoaded() || bold_.IsLoaded())) PackAtlas();
  return ok;
}

bool FontLibrary::Load(const std::string& regularPath, const std::string& boldPath, bool bakeAtlas,
                       const std::string& cachePath) {
  lastCacheRead_ = BakeCacheRead::Missing;
  // Without a path or a program identity a cached file could not be matched to this build, so the
  // fonts are loaded directly.
  if (cachePath.empty() || ProgramIdentity() == 0) return Load(regularPath, boldPath, bakeAtlas);
  const uint64_t regularHash = HashFile(regularPath), boldHash = HashFile(boldPath);
  if (regularHash == 0 || boldHash == 0) return Load(regularPath, boldPath, bakeAtlas);  // reports the file
  // Whatever affects the baked result belongs in this list; a change in any part makes an existing
  // file Stale.
  const uint64_t parts[] = {ProgramIdentity(), kBakeVersion, regularHash, boldHash};
  const uint64_t key = HashBytes(parts, sizeof parts);
  std::vector<uint8_t> payload;
  lastCacheRead_ = ReadBakeCache(cachePath, key, payload);
  if (lastCacheRead_ == BakeCacheRead::Hit) {
    ByteReader in(payload);
    // Bytes left over mean that the layout differs from what Read expects, so they count as a
    // failure too.
    if (Read(in) && in.AtEnd()) {
      // The file holds the atlas pixels in any case; a caller that wants only metrics does not
      // keep them.
      if (!bakeAtlas) ReleaseAtlasPixels();
      return true;
    }
    // The payload passed its hash but could not be parsed, so it is reported as Corrupt and baked
    // again below.
    lastCacheRead_ = BakeCacheRead::Corrupt;
  }
  // Metrics alone are cheap to read and are not worth a file of their own.
  if (!Load(regularPath, boldPath, bakeAtlas)) return false;
  if (bakeAtlas) {
    ByteWriter out;
    Write(out);
    // The result is ignored on purpose: the fonts are usable even if the file could not be
    // written, and the failure is already logged.
    WriteBakeCache(cachePath, key, out.bytes());
  }
  return true;
}

void FontLibrary::Write(ByteWriter& out) const {
  regular_.Write(out);
  bold_.Write(out);
  out.Put(atlasWidth_);
  out.Put(atlasHeight_);
  out.Put(whiteUv_);
  out.PutArray(atlas_);
}

bool FontLibrary::Read(ByteReader& in) {
  // The chain stops at the first failure, so the atlas size is known to be in range before the
  // pixels are read and compared with width times height.
  const bool ok = regular_.Read(in) && bold_.Read(in) && in.Get(atlasWidth_) && in.Get(atlasHeight_) &&
                  in.Get(whiteUv_) && atlasWidth_ > 0 && atlasHeight_ > 0 && atlasWidth_ <= kMaxAtlasSide &&
                  atlasHeight_ <= kMaxAtlasSide &&
                  in.GetArray(atlas_, static_cast<uint32_t>(kMaxAtlasSide) * kMaxAtlasSide) &&
                  atlas_.size() == static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_);
  if (!ok) {  // the caller bakes again, which reloads both faces
    atlasWidth_ = atlasHeight_ = 0;
    atlas_.clear();
  }
  return ok;
}

// Shelf packing, tallest glyphs first, into a 1024-pixel-wide image.
bool FontLibrary::PackAtlas() {
  // Remembers where a bitmap came from, since sorting changes the order and the coordinates must
  // go back to the right glyph.
  struct Item {
    Font* font;
    size_t index;
    int w, h;
  };
  std::vector<Item> items;
  for (Font* f : {&regular_, &bold_}) {
    const auto& bitmaps = f->Bitmaps();
    for (size_t i = 0; i < bitmaps.size(); ++i)
      if (bitmaps[i].width > 0) items.push_back({f, i, bitmaps[i].width, bitmaps[i].height});
  }
  // With falling heights the first glyph on a shelf sets its height, and little space is lost
  // above the others.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.h > b.h; });
  constexpr int kWidth = 1024, kGap = 1, kWhite = 4;
  struct Placed {
    int x, y;
  };
  std::vector<Placed> placed(items.size());
  // The first shelf starts to the right of the white block, at x = 5, and is at least as tall as
  // that block.
  int x = kWhite + kGap, y = 0, shelf = kWhite;
  for (size_t i = 0; i < items.size(); ++i) {
    // Starts a new shelf when the glyph would cross the right edge; the gap keeps filtering from
    // picking up a neighbour.
    if (x + items[i].w > kWidth) {
      x = 0;
      y += shelf + kGap;
      shelf = 0;
    }
    placed[i] = {x, y};
    x += items[i].w + kGap;
    shelf = std::max(shelf, items[i].h);
  }
  // Rounded up to a multiple of 64: 200 used rows give 256, exactly 64 stay 64.
  const int height = ((y + shelf + 63) / 64) * 64;
  atlasWidth_ = kWidth;
  atlasHeight_ = height;
  atlas_.assign(static_cast<size_t>(kWidth) * static_cast<size_t>(height), 0);
  for (int py = 0; py < kWhite; ++py)
    for (int px = 0; px < kWhite; ++px) atlas_[static_cast<size_t>(py * kWidth + px)] = 255;
  // The centre of the white block, so filtered sampling there reads only white texels and solid
  // shapes can share the atlas with text.
  whiteUv_ = glm::vec2(kWhite * 0.5f / kWidth, kWhite * 0.5f / static_cast<float>(height));
  const glm::vec2 inv(1.f / kWidth, 1.f / static_cast<float>(height));
  for (size_t i = 0; i < items.size(); ++i) {
    const Font::Bitmap& b = items[i].font->Bitmaps()[items[i].index];
    for (int row = 0; row < b.height; ++row)
      std::copy_n(b.pixels.begin() + static_cast<long>(row) * b.width, b.width,
                  atlas_.begin() + static_cast<long>(placed[i].y + row) * kWidth + placed[i].x);
    const glm::vec2 p(static_cast<float>(placed[i].x), static_cast<float>(placed[i].y));
    // The quad's top edge (quadMax.y) maps to the bitmap's first row.
    items[i].font->SetGlyphUv(items[i].index, glm::vec2(p.x, p.y + static_cast<float>(b.height)) * inv,
                              glm::vec2(p.x + static_cast<float>(b.width), p.y) * inv);
  }
  // The pixels now live in the atlas, so the separate glyph bitmaps are no longer needed.
  regular_.ReleaseBitmaps();
  bold_.ReleaseBitmaps();
  return true;
}

}  // namespace eng
