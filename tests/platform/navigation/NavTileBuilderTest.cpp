// Which tiles a build may skip: those with nothing walkable within reach.
#include "platform/navigation/NavTileBuilder.h"

#include <cmath>

#include <gtest/gtest.h>

#include "NavTestScenes.h"

namespace eng {
namespace {

using navtest::Room;
using navtest::Wall;

TEST(NavTileBuilder, ATileIsClosedOnlyWhenNothingWithinItsReachCanBeWalked) {
  NavMeshSettings settings;  // tiles 6.4 wide, reach 1.2 further on every side
  const NavTileBuilder probe(settings, Room(1, 1));
  const float w = probe.TileWidth();
  const float mid = NavTileBuilder::TileEdge(settings, 0) + 0.5f * w;  // centre of tile 0
  NavObstacle turned = Wall({mid, 0, mid}, 7.0f, 7.0f);
  turned.rotation = 45.0f;
  NavObstacle low = Wall({mid, 0, mid}, 6.0f, 6.0f);
  low.minY = -3.0f;
  low.maxY = -1.0f;  // under the floor: agents stand above it
  NavObstacle round = Wall({mid, 0, mid}, 6.0f, 6.0f);
  round.shape = NavObstacleShape::Circle;
  round.radius = 8.0f;
  const struct {
    const char* what;
    NavObstacle cover;
    bool closed;
  } cases[] = {
      {"a box over the whole reach", Wall({mid, 0, mid}, 6.0f, 6.0f), true},
      {"a box over the tile but not its border", Wall({mid, 0, mid}, 0.5f * w + 0.2f, 0.5f * w + 0.2f), false},
      {"a box missing one corner of the reach", Wall({mid + 2.5f, 0, mid + 2.5f}, 6.0f, 6.0f), false},
      {"a turned box over the whole reach", turned, true},
      {"a box below the floor", low, false},
      {"a circle (never taken as a cover)", round, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NavBuildInput input = Room(30, 30);
    input.obstacles.push_back(c.cover);
    const NavTileBuilder builder(settings, input);
    EXPECT_EQ(builder.TileIsClosed(0, 0), c.closed);
    EXPECT_FALSE(builder.TileIsClosed(3, 3));  // open floor far from the cover
    if (c.closed) {
      NavTileData data;
      ASSERT_TRUE(builder.Build(0, 0, data));
      EXPECT_EQ(data.data, nullptr);  // what building it would have given
    }
  }
  // Tiles of the floors' range with no floor within reach (between two rooms).
  NavBuildInput islands;
  islands.floors.push_back(NavFloorRect{glm::vec3(-30, 0, 0), glm::vec2(2, 2)});
  islands.floors.push_back(NavFloorRect{glm::vec3(30, 0, 0), glm::vec2(2, 2)});
  const NavTileBuilder between(settings, islands);
  EXPECT_TRUE(between.TileIsClosed(0, 0));
  EXPECT_FALSE(between.TileIsClosed(static_cast<int>(std::floor((30.0f - NavTileBuilder::GridOrigin(settings)) / w)), 0));
}

}  // namespace
}  // namespace eng
