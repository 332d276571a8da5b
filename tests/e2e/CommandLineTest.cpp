// Whole-program runs of the restaurant executable: statistics, bad data and a broken
// preference file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameRun.h"
#include "platform/Json.h"

namespace fs = std::filesystem;

namespace {

// Runs the game headless with different command lines and checks its exit status, its printed text
// and the files it leaves behind. RunGame returns the status and output of one run, and Write puts
// a scene or preference file where a test can pass its path. Status 0 means the run was accepted,
// and 2 means bad arguments or a bad scene file.
class Cli : public GameRunTest {};

TEST_F(Cli, HeadlessRunPrintsStatistics) {
  const GameRun r = RunGame("--headless --fresh --frames 600 --dt 0.0166667 --stats -");
  ASSERT_EQ(r.status, 0) << r.out;
  // Other text may come before the statistics, so parsing starts at the first brace and takes
  // everything after it.
  const size_t brace = r.out.find('{');
  ASSERT_NE(brace, std::string::npos) << r.out;
  const eng::Json stats = eng::Json::parse(r.out.substr(brace));
  EXPECT_EQ(stats["frames"], 600);
  // 600 frames of 0.0166667 s make 10.00002 s, so the tolerance only has to absorb rounding.
  EXPECT_NEAR(stats["game_seconds"].get<double>(), 10.0, 0.01);
  for (const char* key : {"wall_seconds", "seed", "scene", "frame_us", "errors"}) EXPECT_TRUE(stats.contains(key)) << key;
  for (const char* key : {"mean", "p50", "p99", "max"}) EXPECT_TRUE(stats["frame_us"].contains(key)) << key;
}

TEST_F(Cli, BadArgumentsExitWithStatus2) {
  // A negative count, a zero step, a malformed size, an unknown option, and an option whose value
  // is missing because it comes last.
  for (const char* args : {"--frames -3", "--dt 0", "--size 10", "--nope", "--scene"}) {
    const GameRun r = RunGame(std::string("--headless ") + args);
    EXPECT_EQ(r.status, 2) << args << ": " << r.out;
  }
  EXPECT_EQ(RunGame("--help").status, 0);
}

TEST_F(Cli, VersionAndValuesAfterAnEqualsSign) {
  const GameRun v = RunGame("--version");
  EXPECT_EQ(v.status, 0) << v.out;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(v.out.rfind("restaurant ", 0), 0u) << v.out;
  const GameRun r = RunGame("--headless --fresh --frames=12 --seed=5 --stats=-");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.stats["frames"], 12);
  EXPECT_EQ(r.stats["seed"], 5);
}

TEST_F(Cli, BrokenSceneFilesExitWithStatus2AndNameFileAndPath) {
  struct Case {
    const char* text;
    const char* fragment;
  } cases[] = {
      {"{\"objects\": [ {\"name\": \"A\" ", "bad.json:1"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TextLabel", "fontSise": 3}]}]})",
       "/objects/0/components/0/fontSise"},
      {"{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [{\"type\": \"TextLabel\", \"fontSise\": 3}]}]}",
       "bad.json:3: at /objects/0/components/0/fontSise: unknown field \"fontSise\" for type TextLabel (did you mean "
       "\"fontSize\"?)"},
      {R"({"objects": [{"components": [{"type": "TextLabel", "fontSize": "big"}]}]})", "/objects/0/components/0/fontSize"},
  };
  for (const Case& c : cases) {
    const std::string scene = Write("bad.json", c.text);
    const GameRun r = RunGame("--headless --fresh --frames 5 --scene " + scene);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(scene), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.fragment), std::string::npos) << r.out;
  }
}

TEST_F(Cli, BrokenPreferenceFileIsKeptAsideAndAGoodOneWritten) {
  for (const char* garbage : {"{\"version\": 1, \"int\": {\"a\": ", "\x01\x02 not json at all"}) {
    // Emptying the directory keeps a file set aside in the previous round from satisfying this
    // one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string prefs = Write("prefs.json", garbage);
    const GameRun r = RunGame("--headless --frames 30 --prefs " + prefs);
    ASSERT_EQ(r.status, 0) << r.out;
    bool keptAside = false;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) keptAside = true;
    EXPECT_TRUE(keptAside);
    // A missing file leaves the text empty, which is not valid JSON, so the last check fails then
    // too.
    std::ifstream in(prefs);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_TRUE(eng::Json::accept(ss.str())) << "a good file is saved in its place";
  }
}

}  // namespace
