// The sprite library: built-in pictures by name, and the one-time warning for unknown names.
#include "platform/render/SpriteLibrary.h"

#include "platform/Log.h"
#include "platform/render/BakeCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"

namespace eng {

// Fills a list of sprite records, each with its size, border and texture, which lookups by name
// then scan from front to back. The list owns its textures, so a rebuild destroys the old ones
// through the renderer before it creates new ones.
void SpriteLibrary::Build(Renderer& renderer, const std::string& cachePath) {
  Clear(renderer);
  std::vector<NamedSprite> painted;
  lastCacheRead_ = LoadBuiltInSprites(painted, cachePath);
  for (const NamedSprite& p : painted) {
    SpriteInfo info;
    info.name = p.name;
    info.width = p.bitmap.width;
    info.height = p.bitmap.height;
    info.border = p.bitmap.border;
    if (!renderer.IsHeadless()) info.texture = renderer.CreateTexture(p.bitmap.width, p.bitmap.height, p.bitmap.rgba.data());
    sprites_.push_back(std::move(info));
  }
}

void SpriteLibrary::Clear(Renderer& renderer) {
  for (const SpriteInfo& s : sprites_)
    if (s.texture.IsValid()) renderer.DestroyTexture(s.texture);
  sprites_.clear();
}

const SpriteInfo* SpriteLibrary::Find(std::string_view name) {
  // The pointer handed out aims into sprites_, so it holds only until the next Build or Clear.
  for (const SpriteInfo& s : sprites_)
    if (s.name == name) return &s;
  for (const std::string& w : warned_)
    if (w == name) return nullptr;
  // Remembering the name keeps a lookup repeated every frame from logging every frame.
  warned_.emplace_back(name);
  Log::Warning("unknown sprite \"" + std::string(name) + "\": drawn as a plain rectangle");
  return nullptr;
}

}  // namespace eng
