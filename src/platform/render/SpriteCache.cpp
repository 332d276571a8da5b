// Sprites kept between runs: the painted pictures in a checked cache file.
#include "platform/render/SpriteCache.h"

#include <cstdint>

#include "platform/render/Font.h"
#include "platform/render/SpriteArt.h"

namespace eng {
namespace {

// Raise when the painting changes in a way the program identity would not show.
constexpr uint32_t kArtVersion = 1;
constexpr uint32_t kMaxSide = 4096;

void WritePainted(const std::vector<NamedSprite>& painted, ByteWriter& out) {
  out.Put(static_cast<uint32_t>(painted.size()));
  for (const NamedSprite& p : painted) {
    out.PutString(p.name);
    out.Put(p.bitmap.width);
    out.Put(p.bitmap.height);
    out.Put(p.bitmap.border);
    out.PutArray(p.bitmap.rgba);
  }
}

// The pictures of the file, which must be exactly the built-in sprites in their order.
bool ReadPainted(const std::vector<uint8_t>& payload, std::vector<NamedSprite>& painted) {
  const std::vector<std::string>& names = BuiltInSpriteNames();
  ByteReader in(payload);
  uint32_t count = 0;
  if (!in.Get(count) || count != names.size()) return false;
  painted.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    NamedSprite& p = painted[i];
    if (!in.GetString(p.name, 256) || p.name != names[i] || !in.Get(p.bitmap.width) || !in.Get(p.bitmap.height) ||
        !in.Get(p.bitmap.border) || p.bitmap.width <= 0 || p.bitmap.height <= 0 ||
        p.bitmap.width > static_cast<int>(kMaxSide) || p.bitmap.height > static_cast<int>(kMaxSide) ||
        !in.GetArray(p.bitmap.rgba, kMaxSide * kMaxSide * 4) ||
        p.bitmap.rgba.size() != static_cast<size_t>(p.bitmap.width) * static_cast<size_t>(p.bitmap.height) * 4)
      return false;
  }
  return in.AtEnd();
}

void PaintAll(std::vector<NamedSprite>& out) {
  for (const std::string& name : BuiltInSpriteNames()) {
    NamedSprite p{name, {}};
    if (DrawBuiltInSprite(name, p.bitmap)) out.push_back(std::move(p));
  }
}

uint64_t ArtKey() {
  // The money sprite stamps a glyph of the bold face, so its file is part of the key.
  const uint64_t parts[] = {ProgramIdentity(), kArtVersion, HashFile(FontLibrary::DefaultPath(FontFace::Bold))};
  return HashBytes(parts, sizeof parts);
}

}  // namespace

BakeCacheRead LoadBuiltInSprites(std::vector<NamedSprite>& out, const std::string& cachePath) {
  out.clear();
  const bool useCache = !cachePath.empty() && ProgramIdentity() != 0;
  if (useCache) {
    const uint64_t key = ArtKey();
    std::vector<uint8_t> payload;
    BakeCacheRead read = ReadBakeCache(cachePath, key, payload);
    if (read == BakeCacheRead::Hit && ReadPainted(payload, out)) return read;
    if (read == BakeCacheRead::Hit) read = BakeCacheRead::Corrupt;
    out.clear();
    PaintAll(out);
    ByteWriter bytes;
    WritePainted(out, bytes);
    WriteBakeCache(cachePath, key, bytes.bytes());
    return read;
  }
  PaintAll(out);
  return BakeCacheRead::Missing;
}

}  // namespace eng
