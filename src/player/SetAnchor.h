// Re-anchoring a UI rectangle to one of the standard anchor presets.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Codec.h"

namespace eng {
class RectTransform;
}

// The anchor presets, with their data values 0..16. BottomStretch leaves the anchors as
// they are.
enum class AnchorPresets : int {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottonCenter = 7,
  BottomRight = 8,
  BottomStretch = 9,
  VertStretchLeft = 10,
  VertStretchRight = 11,
  VertStretchCenter = 12,
  HorStretchTop = 13,
  HorStretchMiddle = 14,
  HorStretchBottom = 15,
  StretchAll = 16,
};

// Data names of the presets (defined in SetAnchor.cpp).
template <>
const std::vector<std::pair<std::string, AnchorPresets>>& eng::EnumInfo<AnchorPresets>::Values();

// Sets source's anchored position to (offsetX, offsetY), then its anchor min and max to the
// preset's. A value outside the presets only sets the position.
void SetAnchor(eng::RectTransform& source, AnchorPresets allign, int offsetX = 0, int offsetY = 0);
