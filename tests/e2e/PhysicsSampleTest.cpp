// Whole-program runs of the physics sample scene: scripted steering runs the capsule over the
// trigger pad into a wall, the walker reaches its flag and the sitter takes its chair.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

GameRun RunPhysicsSample(const std::string& args) {
  return RunGame(std::string("--headless --fresh --scene ") + RESTAURANT_SOURCE_DIR + "/content/scenes/physics_sample.json --stats - " + args);
}

class PhysicsSample : public GameRunTest {};

// The capsule starts at (-2.6, -4.4), west of the pad at x 0.6..2.6; the east wall's inner face
// is at x = 4, so a capsule of radius 0.5 pushed east comes to rest at x = 3.5. Steering east
// for two seconds would carry it about 14 units without the wall.
constexpr double kStartZ = -4.4;
constexpr double kWallStop = 3.5;

TEST_F(PhysicsSample, SteeringEastRunsTheCapsuleOverThePadAndTheWallStopsIt) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      {"arrow key", R"({ "events": [ { "frame": 2, "type": "keyHold", "key": "Right", "frames": 120 } ] })"},
      {"WASD key", R"({ "events": [ { "frame": 2, "type": "keyHold", "key": "D", "frames": 120 } ] })"},
      // The joystick's base sits at the bottom middle, its centre 135 pixels up.
      {"joystick drag", R"({ "events": [
         { "frame": 2, "type": "pointerDown", "pos": [270, 135] },
         { "frame": 3, "type": "pointerMove", "pos": [330, 135] },
         { "frame": 4, "type": "pointerMove", "pos": [400, 135] },
         { "frame": 122, "type": "pointerUp" } ] })"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRun r = RunPhysicsSample("--frames 180 --input " + Write("input.json", c.script));
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.stats.is_object()) << r.out;
    EXPECT_EQ(r.stats["errors"], 0) << r.out;
    EXPECT_EQ(r.stats["pad_enters"], 1);
    const double x = r.stats["mover_position"][0].get<double>();
    const double z = r.stats["mover_position"][1].get<double>();
    EXPECT_NEAR(x, kWallStop, 0.05);
    EXPECT_NEAR(z, kStartZ, 0.1);
  }
}

// Without input the capsule's own looping script steers it; the agents go on regardless.
// The walker sets off from its north flag at once, goes round the counter and reaches the
// south flag, at (0.3, -2.3), after about five and a half seconds; it pauses there for a second.
TEST_F(PhysicsSample, TheWalkerReachesItsFlagAndTheSitterTakesTheChair) {
  const GameRun r = RunPhysicsSample("--frames 370");
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.stats.is_object()) << r.out;
  EXPECT_EQ(r.stats["errors"], 0) << r.out;
  EXPECT_EQ(r.stats["walker_arrivals"], 1);
  EXPECT_NEAR(r.stats["walker_position"][0].get<double>(), 0.3, 0.3);
  EXPECT_NEAR(r.stats["walker_position"][1].get<double>(), -2.3, 0.3);
  EXPECT_EQ(r.stats["sitter_sits"], 1);
  EXPECT_GE(r.stats["pad_enters"].get<int>(), 1) << "the idle script runs the capsule onto the pad";
}

}  // namespace
