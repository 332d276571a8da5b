// Tests of the fixed-step sampling of path corners.
#include "platform/navigation/NavPathSampler.h"

#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace eng {
namespace {

using Points = std::vector<glm::vec3>;

// Checks the sampler on bare corner lists, without a mesh: each row pairs corners with the exact
// points expected, and a second test varies the step and reuses a filled output. Distance runs
// along the whole polyline, so a step can begin on one segment and finish on the next.
struct SampleCase {
  const char* name;
  Points corners;
  Points expected;
};

TEST(NavPathSamplerTest, StartsOnTheFirstCornerStepsAlongTheCornersAndEndsOnTheLast) {
  // Across the corner, the third step uses the last 0.5 of the first leg and lands 0.5 into the
  // second. At length 2.0005 the point at 2 is dropped in favour of the end, making the final gap
  // 1.0005.
  const SampleCase cases[] = {
      {"no corners", {}, {}},
      {"one corner", {{1, 0, 1}}, {{1, 0, 1}}},
      {"length 5.5", {{0, 0, 0}, {5.5f, 0, 0}},
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {5.5f, 0, 0}}},
      {"length 5: no duplicate end", {{0, 0, 0}, {0, 0, 5}},
       {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}}},
      {"across a corner", {{0, 0, 0}, {2.5f, 0, 0}, {2.5f, 0, 2.5f}},
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.5f, 0, 0.5f}, {2.5f, 0, 1.5f}, {2.5f, 0, 2.5f}}},
      {"repeated corner", {{0, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}}},
      {"shorter than a step", {{0, 0, 0}, {0.3f, 0, 0}}, {{0, 0, 0}, {0.3f, 0, 0}}},
      {"end a hair past a step", {{0, 0, 0}, {2.0005f, 0, 0}},
       {{0, 0, 0}, {1, 0, 0}, {2.0005f, 0, 0}}},
      {"slope in 3D", {{0, 0, 0}, {0, 3, 4}}, {{0, 0, 0}, {0, 0.6f, 0.8f}, {0, 1.2f, 1.6f},
                                              {0, 1.8f, 2.4f}, {0, 2.4f, 3.2f}, {0, 3, 4}}},
  };
  Points points;
  for (const SampleCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    SamplePathCorners(sc.corners, 1.0f, points);
    ASSERT_EQ(points.size(), sc.expected.size());
    for (size_t i = 0; i < points.size(); ++i)
      EXPECT_LT(glm::distance(points[i], sc.expected[i]), 1e-4f) << "point " << i;
    if (!sc.corners.empty()) {
      // The other points may carry rounding, but the end must equal the last corner bit for bit.
      EXPECT_EQ(points.back(), sc.corners.back());  // exactly
    }
  }
}

TEST(NavPathSamplerTest, OtherStepsAndReuseOfTheOutput) {
  // Fifty stale points must vanish from the result while their storage stays, so callers can reuse
  // one buffer.
  Points points(50, glm::vec3(9.0f));
  SamplePathCorners({{0, 0, 0}, {3, 0, 0}}, 1.25f, points);
  const Points expected{{0, 0, 0}, {1.25f, 0, 0}, {2.5f, 0, 0}, {3, 0, 0}};
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_LT(glm::distance(points[i], expected[i]), 1e-5f);
  EXPECT_GE(points.capacity(), 50u);
}

}  // namespace
}  // namespace eng
