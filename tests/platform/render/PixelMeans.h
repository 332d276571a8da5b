// Colour read-outs for picture tests: the mean colour around a point of a read-back image.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace eng {

struct Rgb {
  int r, g, b;
};

// Mean colour of the (2k+1)^2 pixels around a point (those inside the image); black when none is.
inline Rgb MeanAround(const PixelImage& image, glm::vec2 p, int k = 2) {
  int r = 0, g = 0, b = 0, n = 0;
  for (int y = static_cast<int>(p.y) - k; y <= static_cast<int>(p.y) + k; ++y)
    for (int x = static_cast<int>(p.x) - k; x <= static_cast<int>(p.x) + k; ++x) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      const glm::u8vec4 c = image.Pixel(x, y);
      r += c.r;
      g += c.g;
      b += c.b;
      ++n;
    }
  return n ? Rgb{r / n, g / n, b / n} : Rgb{0, 0, 0};
}

}  // namespace eng
