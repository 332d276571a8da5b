// Internal to the render module: the built-in sprites, painted or read back from the file
// they were kept in by an earlier run.
#pragma once

#include <string>
#include <vector>

#include "platform/render/BakeCache.h"
#include "platform/render/SpritePainter.h"

namespace eng {

struct NamedSprite {
  std::string name;
  SpriteBitmap bitmap;
};

// Every built-in sprite (BuiltInSpriteNames, in that order). With a `cachePath` (and a
// program identity) a file painted by this build from the same font is read instead of
// painting (a few milliseconds instead of a few hundred); a missing, stale or broken one is
// painted anew and rewritten. Returns what the file held (Missing without a file to read).
BakeCacheRead LoadBuiltInSprites(std::vector<NamedSprite>& out, const std::string& cachePath);

}  // namespace eng
