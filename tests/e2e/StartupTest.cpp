// Whole-program start-up: when the first frame was shown (on a display, the start-up colour
// before the scene) and when the first scene frame was, and the baked pictures the game keeps
// beside the preferences (read when sound, baked again when missing or broken).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

// Runs without a display, so a drawn run renders offscreen whatever the machine has.
class Startup : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
    GameRunTest::TearDown();
  }
  std::string DrawnArgs(int frames) const {
    return "--prefs " + (dir_ / "prefs.json").string() + " --frames " + std::to_string(frames) + " --stats -";
  }
  GameRun Drawn(int frames) { return RunGame(DrawnArgs(frames)); }
  fs::path Cache(const char* name) const { return dir_ / "cache" / name; }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Without a display nobody watches, so there is no start-up frame: offscreen and headless runs
// report their first frame as both the first frame and the first scene frame.
TEST_F(Startup, TheStatisticsSayWhenTheFirstFrameWasDrawn) {
  const struct {
    const char* name;
    std::string args;
  } runs[] = {{"offscreen", DrawnArgs(2)}, {"headless", "--headless --fresh --frames 2 --stats -"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    const GameRun r = RunGame(run.args);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.stats.contains("first_frame")) << r.out;
    ASSERT_TRUE(r.stats.contains("first_scene_frame")) << r.out;
    const double ms = r.stats["first_frame"]["ms"].get<double>();
    EXPECT_GT(ms, 0.0);
    EXPECT_LE(ms, r.stats["wall_seconds"].get<double>() * 1000.0);
    EXPECT_GT(r.stats["first_frame"]["monotonic_us"].get<long long>(), 0);
    EXPECT_EQ(r.stats["first_scene_frame"], r.stats["first_frame"]);
  }
  for (const std::string& args : {std::string("--headless --fresh --frames 0 --stats -"), DrawnArgs(0)}) {
    const GameRun none = RunGame(args);
    ASSERT_EQ(none.status, 0) << none.out;
    EXPECT_FALSE(none.stats.contains("first_frame")) << args;  // no frame, no time
    EXPECT_FALSE(none.stats.contains("first_scene_frame")) << args;
  }
}

// In a window the game's colour is on screen first, before the renderer, the data and the
// scene are ready, and the first scene frame comes after it; a run of no frames still showed
// the colour. Needs xvfb-run for a display of its own.
TEST_F(Startup, OnADisplayTheStartUpColourIsShownBeforeTheFirstSceneFrame) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a display";
  // The search for a free display starts at a number of this process's, away from other
  // xvfb-run users on the machine starting at the same moment.
  const std::string onScreen = "xvfb-run -a -n " + std::to_string(200 + ::getpid() % 500) +
                               " -s \"-screen 0 1280x1024x24\"";
  const GameRun r = RunGame(DrawnArgs(2), onScreen);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.stats.contains("first_frame")) << r.out;
  ASSERT_TRUE(r.stats.contains("first_scene_frame")) << r.out;
  EXPECT_LT(r.stats["first_frame"]["monotonic_us"].get<long long>(),
            r.stats["first_scene_frame"]["monotonic_us"].get<long long>());
  EXPECT_LT(r.stats["first_frame"]["ms"].get<double>(), r.stats["first_scene_frame"]["ms"].get<double>());
  EXPECT_GT(r.stats["first_frame"]["ms"].get<double>(), 0.0);

  const GameRun none = RunGame(DrawnArgs(0), onScreen);
  ASSERT_EQ(none.status, 0) << none.out;
  EXPECT_TRUE(none.stats.contains("first_frame")) << none.out;
  EXPECT_FALSE(none.stats.contains("first_scene_frame")) << none.out;
}

TEST_F(Startup, BakedPicturesAreKeptBesideThePreferencesAndBakedAgainWhenBroken) {
  ASSERT_EQ(Drawn(1).status, 0);
  ASSERT_TRUE(fs::is_regular_file(Cache("fonts.bake")));
  ASSERT_TRUE(fs::is_regular_file(Cache("sprites.bake")));
  const auto fontsWritten = fs::last_write_time(Cache("fonts.bake"));
  const auto size = fs::file_size(Cache("sprites.bake"));

  // A sound file is read, not written again.
  const GameRun again = Drawn(1);
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(fs::last_write_time(Cache("fonts.bake")), fontsWritten);

  // A file cut short is baked again whole, and the run draws as ever.
  fs::resize_file(Cache("sprites.bake"), size / 2);
  const GameRun broken = Drawn(1);
  ASSERT_EQ(broken.status, 0) << broken.out;
  EXPECT_EQ(broken.stats["errors"], 0) << broken.out;
  EXPECT_EQ(fs::file_size(Cache("sprites.bake")), size);
}

}  // namespace
