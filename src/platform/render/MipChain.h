// Internal to the render module: the next smaller level of a texture's mipmap chain, averaged
// on the CPU.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Halves an RGBA8 picture (rows top-down) to max(width / 2, 1) x max(height / 2, 1): every
// output pixel is the mean of the source pixels its area covers (2x2, or 3 wide or high at
// an odd edge), channel by channel. Straight alpha, as the painted sprites keep colour in
// their clear pixels.
void HalveRgba(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& out);

}  // namespace eng
