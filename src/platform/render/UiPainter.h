// Internal to the render module: turns the UI layout's draw list into renderer submissions.
#pragma once

#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/ui/UiLayout.h"

namespace eng {

class Renderer;
class SpriteLibrary;

// Screen canvases go to the screen pass (clipped by their masks), world canvases become
// world quads and world text, all in the layout's draw order.
class UiPainter {
 public:
  // Counts of the last Draw.
  int images = 0;
  int labels = 0;

  void Draw(const std::vector<UiDrawItem>& items, Renderer& renderer, SpriteLibrary& sprites);

 private:
  void DrawImage(const UiDrawItem& item, Renderer& renderer, SpriteLibrary& sprites);
  void DrawLabel(const UiDrawItem& item, Renderer& renderer);
  void Submit(const UiDrawItem& item, const SpriteQuad& quad, Renderer& renderer);
};

}  // namespace eng
