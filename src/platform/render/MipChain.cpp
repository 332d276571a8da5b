// Mipmap levels by box filtering.
#include "platform/render/MipChain.h"

#include <algorithm>

namespace eng {

void HalveRgba(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& out) {
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  // Source span of output index i along a side of n pixels halved to m: [i*n/m, (i+1)*n/m).
  auto span = [](int i, int n, int m, int& first, int& last) {
    first = i * n / m;
    last = std::max((i + 1) * n / m, first + 1);
  };
  for (int y = 0; y < h; ++y) {
    int y0 = 0, y1 = 0;
    span(y, height, h, y0, y1);
    for (int x = 0; x < w; ++x) {
      int x0 = 0, x1 = 0;
      span(x, width, w, x0, x1);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += rgba[(static_cast<size_t>(sy) * static_cast<size_t>(width) + sx) * 4 + c];
      const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 4; ++c)
        out[(static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4 + c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
}

}  // namespace eng
