// The named sprites the UI draws: the built-in pictures uploaded as textures at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace eng {

class Renderer;
enum class BakeCacheRead;

struct SpriteInfo {
  std::string name;
  TextureId texture;  // none headless
  int width = 0;      // pixels
  int height = 0;
  // Nine-slice borders in pixels (left, bottom, right, top); zero: stretched whole.
  glm::vec4 border{0.f};
  bool IsSliced() const { return border.x + border.y + border.z + border.w > 0.f; }
};

class SpriteLibrary {
 public:
  // Paints every built-in sprite (BuiltInSpriteNames) and uploads it to the renderer; a
  // headless renderer keeps only the sizes. Replaces what was there. With a `cachePath` the
  // painted pictures are kept in that file between runs: a file painted by this build is
  // read instead of painting again; a missing, stale or broken one is painted anew and rewritten.
  void Build(Renderer& renderer, const std::string& cachePath = "");
  // What the last Build found in its cache file (Missing when it had none to read).
  BakeCacheRead LastCacheRead() const { return lastCacheRead_; }
  // Frees the textures (call before the renderer shuts down).
  void Clear(Renderer& renderer);

  // The sprite of that name, or null. An unknown name is logged as a warning once.
  const SpriteInfo* Find(std::string_view name);
  size_t size() const { return sprites_.size(); }

 private:
  std::vector<SpriteInfo> sprites_;
  std::vector<std::string> warned_;  // unknown names already reported
  BakeCacheRead lastCacheRead_{};
};

}  // namespace eng
