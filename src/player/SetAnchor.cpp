// Re-anchoring a UI rectangle to one of the standard anchor presets.
#include "player/SetAnchor.h"

#include <glm/glm.hpp>

#include "platform/Registry.h"
#include "platform/ui/RectTransform.h"

// Maps each anchor preset to a name used in data and, BottomStretch aside, to the anchor corners
// of a UI rectangle. SetAnchor uses the enum value as a direct index into the corner table. A
// preset added at the end of the enum therefore needs a name, a table row at the matching place
// and a new upper bound in SetAnchor.
template <>
const std::vector<std::pair<std::string, AnchorPresets>>& eng::EnumInfo<AnchorPresets>::Values() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::vector<std::pair<std::string, AnchorPresets>> v{
      {"TopLeft", AnchorPresets::TopLeft},
      {"TopCenter", AnchorPresets::TopCenter},
      {"TopRight", AnchorPresets::TopRight},
      {"MiddleLeft", AnchorPresets::MiddleLeft},
      {"MiddleCenter", AnchorPresets::MiddleCenter},
      {"MiddleRight", AnchorPresets::MiddleRight},
      {"BottomLeft", AnchorPresets::BottomLeft},
      {"BottonCenter", AnchorPresets::BottonCenter},
      {"BottomRight", AnchorPresets::BottomRight},
      {"BottomStretch", AnchorPresets::BottomStretch},
      {"VertStretchLeft", AnchorPresets::VertStretchLeft},
      {"VertStretchRight", AnchorPresets::VertStretchRight},
      {"VertStretchCenter", AnchorPresets::VertStretchCenter},
      {"HorStretchTop", AnchorPresets::HorStretchTop},
      {"HorStretchMiddle", AnchorPresets::HorStretchMiddle},
      {"HorStretchBottom", AnchorPresets::HorStretchBottom},
      {"StretchAll", AnchorPresets::StretchAll}};
  return v;
}

namespace {

// Fractions of the parent, with y growing upward. Equal min and max pin the rectangle to a point;
// where they differ on an axis, it stretches along that axis.
struct Anchors {
  glm::vec2 min, max;
};

// Anchor min and max of each preset, indexed by its value; BottomStretch (9) is not listed.
constexpr Anchors kPresetAnchors[] = {
    {{0.f, 1.f}, {0.f, 1.f}},      // TopLeft
    {{0.5f, 1.f}, {0.5f, 1.f}},    // TopCenter
    {{1.f, 1.f}, {1.f, 1.f}},      // TopRight
    {{0.f, 0.5f}, {0.f, 0.5f}},    // MiddleLeft
    {{0.5f, 0.5f}, {0.5f, 0.5f}},  // MiddleCenter
    {{1.f, 0.5f}, {1.f, 0.5f}},    // MiddleRight
    {{0.f, 0.f}, {0.f, 0.f}},      // BottomLeft
    {{0.5f, 0.f}, {0.5f, 0.f}},    // BottonCenter
    {{1.f, 0.f}, {1.f, 0.f}},      // BottomRight
    {{0.f, 0.f}, {0.f, 0.f}},      // BottomStretch: unused
    {{0.f, 0.f}, {0.f, 1.f}},      // VertStretchLeft
    {{1.f, 0.f}, {1.f, 1.f}},      // VertStretchRight
    {{0.5f, 0.f}, {0.5f, 1.f}},    // VertStretchCenter
    {{0.f, 1.f}, {1.f, 1.f}},      // HorStretchTop
    {{0.f, 0.5f}, {1.f, 0.5f}},    // HorStretchMiddle
    {{0.f, 0.f}, {1.f, 0.f}},      // HorStretchBottom
    {{0.f, 0.f}, {1.f, 1.f}},      // StretchAll
};

}  // namespace

void SetAnchor(eng::RectTransform& source, AnchorPresets allign, int offsetX, int offsetY) {
  source.anchoredPosition = glm::vec2(static_cast<float>(offsetX), static_cast<float>(offsetY));
  const int preset = static_cast<int>(allign);
  // Keeps the index within rows 0 to 16. BottomStretch has a row only to hold its place; its zeros
  // would pin the rectangle to the bottom left corner.
  if (preset < 0 || preset > static_cast<int>(AnchorPresets::StretchAll) || allign == AnchorPresets::BottomStretch)
    return;
  // HorStretchTop, value 13, gives min (0, 1) and max (1, 1): the full width along the top edge.
  source.anchorMin = kPresetAnchors[preset].min;
  source.anchorMax = kPresetAnchors[preset].max;
}
