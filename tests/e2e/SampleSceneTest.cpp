// Whole-program runs of the sample scene: scripted taps press its button, a scripted drag
// and the move keys steer its marker, and a run without a display still saves a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

GameRun RunSample(const std::string& args) {
  return RunGame(std::string("--fresh --scene ") + RESTAURANT_SOURCE_DIR + "/content/scenes/sample.json " + args);
}

class SampleScene : public GameRunTest {};

// The button sits in the bottom-right corner, the joystick in the bottom middle.
TEST_F(SampleScene, ScriptedTapsPressTheButtonAndADragSteersTheMarker) {
  const std::string script = Write("input.json", R"({ "events": [
    { "frame": 5, "type": "tap", "frac": [0.81, 0.07] },
    { "frame": 9, "type": "tap", "frac": [0.81, 0.07] },
    { "frame": 12, "type": "pointerDown", "frac": [0.3, 0.5] },
    { "frame": 13, "type": "pointerUp" },
    { "frame": 20, "type": "drag", "frac": [0.5, 0.14], "toFrac": [0.62, 0.22], "frames": 10 },
    { "frame": 30, "type": "pointerMove", "frac": [0.62, 0.22] }
  ] })");
  const GameRun still = RunSample("--headless --frames 60 --stats -");
  ASSERT_EQ(still.status, 0) << still.out;
  const GameRun r = RunSample("--headless --frames 60 --input " + script + " --stats -");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.stats["errors"], 0);
  // Two taps on the button count; the press on the floor does not.
  EXPECT_EQ(still.stats["sample_clicks"], 0);
  EXPECT_EQ(r.stats["sample_clicks"], 2);
  // The drag pulls the handle right and up: the marker walks +x and +z.
  const auto& from = still.stats["sample_marker"];
  const auto& to = r.stats["sample_marker"];
  EXPECT_GT(to[0].get<double>(), from[0].get<double>() + 0.3);
  EXPECT_GT(to[1].get<double>(), from[1].get<double>() + 0.3);
}

TEST_F(SampleScene, TheMoveKeysSteerTheMarkerThroughTheJoystick) {
  const std::string script = Write("keys.json", R"({ "events": [
    { "frame": 2, "type": "keyHold", "key": "A", "frames": 30 }
  ] })");
  const GameRun still = RunSample("--headless --frames 40 --stats -");
  const GameRun r = RunSample("--headless --frames 40 --input " + script + " --stats -");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_LT(r.stats["sample_marker"][0].get<double>(), still.stats["sample_marker"][0].get<double>() - 1.0);
  EXPECT_NEAR(r.stats["sample_marker"][1].get<double>(), still.stats["sample_marker"][1].get<double>(), 1e-4);
}

TEST_F(SampleScene, ARunWithoutADisplaySavesTheLastFrame) {
  const std::string png = (dir_ / "sample.png").string();
  const GameRun r = RunSample("--headless --frames 3 --screenshot " + png);
  if (r.status != 0 && r.out.find("offscreen") != std::string::npos)
    GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine: " << r.out;
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(png, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(header[1], 'P');
  const auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  EXPECT_EQ(be32(16), 540);
  EXPECT_EQ(be32(20), 960);
}

}  // namespace
