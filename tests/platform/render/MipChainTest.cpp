// Mipmap levels averaged on the CPU: sizes halve down to one pixel and every pixel is the
// mean of the area it covers.
#include "platform/render/MipChain.h"

#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(HalveRgba, EachPixelIsTheMeanOfTheAreaItCovers) {
  const struct {
    int width, height;
    std::vector<uint8_t> red;  // red channel of the source, rows top-down
    int outWidth, outHeight;
    std::vector<uint8_t> expected;
  } cases[] = {
      {2, 2, {0, 100, 200, 100}, 1, 1, {100}},
      {4, 2, {10, 20, 30, 40, 10, 20, 30, 40}, 2, 1, {15, 35}},
      {3, 3, {9, 9, 9, 0, 0, 0, 0, 0, 0}, 1, 1, {3}},  // an odd side folds into its last pixel
      {5, 1, {0, 10, 20, 30, 40}, 2, 1, {5, 30}},
      {1, 4, {0, 2, 4, 8}, 1, 2, {1, 6}},
      {1, 1, {77}, 1, 1, {77}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    std::vector<uint8_t> rgba;
    for (uint8_t r : c.red) rgba.insert(rgba.end(), {r, uint8_t(255 - r), 7, 255});
    std::vector<uint8_t> out;
    HalveRgba(c.width, c.height, rgba.data(), out);
    ASSERT_EQ(out.size(), static_cast<size_t>(c.outWidth * c.outHeight * 4));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(out[i * 4 + 0], c.expected[i]) << i;
      EXPECT_EQ(out[i * 4 + 1], 255 - c.expected[i]) << i;
      EXPECT_EQ(out[i * 4 + 2], 7);
      EXPECT_EQ(out[i * 4 + 3], 255);
    }
  }
}

}  // namespace
}  // namespace eng
