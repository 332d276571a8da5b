// The sprite library: built-in pictures by name, and the one-time warning for unknown names.
#include "platform/render/SpriteLibrary.h"

#include "platform/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteArt.h"

namespace eng {

void SpriteLibrary::Build(Renderer& renderer) {
  Clear(renderer);
  for (const std::string& name : BuiltInSpriteNames()) {
    SpriteBitmap bitmap;
    if (!DrawBuiltInSprite(name, bitmap)) continue;
    SpriteInfo info;
    info.name = name;
    info.width = bitmap.width;
    info.height = bitmap.height;
    info.border = bitmap.border;
    if (!renderer.IsHeadless()) info.texture = renderer.CreateTexture(bitmap.width, bitmap.height, bitmap.rgba.data());
    sprites_.push_back(std::move(info));
  }
}

void SpriteLibrary::Clear(Renderer& renderer) {
  for (const SpriteInfo& s : sprites_)
    if (s.texture.IsValid()) renderer.DestroyTexture(s.texture);
  sprites_.clear();
}

const SpriteInfo* SpriteLibrary::Find(std::string_view name) {
  for (const SpriteInfo& s : sprites_)
    if (s.name == name) return &s;
  for (const std::string& w : warned_)
    if (w == name) return nullptr;
  warned_.emplace_back(name);
  Log::Warning("unknown sprite \"" + std::string(name) + "\": drawn as a plain rectangle");
  return nullptr;
}

}  // namespace eng
