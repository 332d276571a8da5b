// Rendering quality tiers: what each tier asks of the renderer and of the image effects.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

enum class QualityTier { Low = 0, Medium = 1, High = 2 };

// One tier's settings. The defaults are the high tier.
struct RenderQuality {
  QualityTier tier = QualityTier::High;
  int msaaSamples = 4;          // anti-aliasing samples of the 3D pass (0: none); at most, where the driver lacks the count
  int shadowMapSize = 2048;     // side of the square shadow map in texels
  int shadowFilterTaps = 3;     // shadow filter: 3 wide, 2 narrow (four comparisons each), 1 one hardware compare
  bool imageBlur = true;        // whether the camera's blur effect may run
  float minRenderScale = 0.75f; // the range dynamic resolution keeps the render scale in
  float maxRenderScale = 1.f;
};

// The settings of a tier; the same object every call.
const RenderQuality& QualityOf(QualityTier tier);
// "low", "medium", "high".
const char* QualityTierName(QualityTier tier);
// The tier of one of those names, or nothing.
std::optional<QualityTier> ParseQualityTier(std::string_view name);
// The next tier down (low stays low).
QualityTier LowerTier(QualityTier tier);

}  // namespace eng
