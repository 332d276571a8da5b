// One run of the game in-process, headless: however it ends (bad data at start or on a scene
// reload, an exception, a normal end) it tears down once, and only a run that played without
// bad data writes its statistics.
#include "app/App.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Services.h"
#include "platform/Templates.h"
#include "platform/Time.h"

namespace fs = std::filesystem;

namespace {

// Drives AppRun through its whole life against a small scene file in a folder of its own. SetUp
// resets the process, points the options at that folder and counts the engine's systems; each test
// then ends a run in a different way. Two traces tell the outcome: whether the statistics file
// exists, and whether the system count is back where it began.
constexpr const char* kGoodScene = R"({"objects": [{"name": "A"}]})";
// Differs from the good scene only in the layer, which is what makes the load fail.
constexpr const char* kBadScene = R"({"objects": [{"name": "A", "layer": 99}]})";

class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("restaurant-apprun-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so an old folder of the same name may still hold a statistics file.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Each run loads the game's content again, as a new process would.
    eng::ProcessReset::Run();
    options_.headless = true;
    options_.fresh = true;
    options_.scene = (dir_ / "scene.json").string();
    options_.stats = (dir_ / "stats.json").string();
    // Counted after the process reset and before a run exists, so it is the baseline for
    // ExpectClosed.
    systemsBefore_ = eng::Engine::Systems().size();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the file is complete before a run
  // reads it.
  void WriteScene(const char* text) { std::ofstream(options_.scene, std::ios::trunc) << text; }
  bool StatsWritten() const { return fs::exists(options_.stats); }
  // Every system the run added has left the engine again.
  void ExpectClosed() const { EXPECT_EQ(eng::Engine::Systems().size(), systemsBefore_); }

  fs::path dir_;
  CommandLine options_;
  size_t systemsBefore_ = 0;
};

TEST_F(AppRunTest, ANormalEndWritesTheStatisticsAndClosesOnce) {
  WriteScene(kGoodScene);
  AppRun run(options_);
  ASSERT_TRUE(run.SetUp());
  // Proves that the run added systems; otherwise ExpectClosed would pass without any teardown.
  EXPECT_GT(eng::Engine::Systems().size(), systemsBefore_);
  EXPECT_TRUE(run.Frame());
  EXPECT_EQ(run.TearDown(), 0);
  EXPECT_TRUE(StatsWritten());
  ExpectClosed();
  // With the first file gone, one found after the second call could only be newly written.
  fs::remove(options_.stats);
  EXPECT_EQ(run.TearDown(), 0) << "a second call only returns the status";
  EXPECT_FALSE(StatsWritten()) << "nor reports again";
}

TEST_F(AppRunTest, BadDataAtStartEndsWithStatus2AndClosesWithoutReporting) {
  WriteScene(kBadScene);
  AppRun run(options_);
  EXPECT_FALSE(run.SetUp());
  EXPECT_EQ(run.Status(), 2);
  EXPECT_EQ(run.TearDown(), 2);
  EXPECT_FALSE(StatsWritten());
  ExpectClosed();
}

TEST_F(AppRunTest, BadDataOnASceneReloadEndsWithStatus2AndClosesWithoutReporting) {
  WriteScene(kGoodScene);
  AppRun run(options_);
  ASSERT_TRUE(run.SetUp());
  EXPECT_TRUE(run.Frame());
  WriteScene(kBadScene);
  // Only a request: the reload, and so the bad data, is met inside the next Frame.
  eng::Application::RequestSceneReload();
  EXPECT_FALSE(run.Frame());
  EXPECT_EQ(run.Status(), 2);
  EXPECT_EQ(run.TearDown(), 2);
  EXPECT_FALSE(StatsWritten());
  ExpectClosed();
}

TEST_F(AppRunTest, AnExceptionThroughTheRunClosesItAsAFailure) {
  WriteScene(kGoodScene);
  try {
    // Declared inside the try block, so unwinding destroys the run before the handler is entered.
    // Nothing calls TearDown here, which leaves the closing to the destructor.
    AppRun run(options_);
    ASSERT_TRUE(run.SetUp());
    EXPECT_TRUE(run.Frame());
    throw std::runtime_error("from a frame");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(StatsWritten()) << "a failed run reports nothing";
  ExpectClosed();
}

TEST_F(AppRunTest, ARunLeftWithoutTearDownStillEndsNormally) {
  WriteScene(kGoodScene);
  {
    // The inner scope destroys the run before the checks. Unlike the exception case, leaving the
    // scope normally still writes the statistics.
    AppRun run(options_);
    ASSERT_TRUE(run.SetUp());
    EXPECT_TRUE(run.Frame());
  }
  EXPECT_TRUE(StatsWritten());
  ExpectClosed();
}

}  // namespace
