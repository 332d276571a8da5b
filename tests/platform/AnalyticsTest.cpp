// Tests of the design-event sink: lines appended to the file, one parseable object each.
#include "platform/Analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Json.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary directory and an event file path derived from a preferences
// path inside it. The sink is static, so it is reset on both sides of a test to keep queued and
// recent events from leaking.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/analytics_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = eng::AnalyticsPathBeside(dir_ + "/prefs.json");
    eng::Analytics::ResetForTests();
  }
  void TearDown() override {
    eng::Analytics::ResetForTests();
    fs::remove_all(dir_);
  }
  std::vector<std::string> Lines() const {
    // A file that does not exist reads as an empty list.
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::string dir_;
  std::string path_;
};

TEST_F(AnalyticsTest, FlushAppendsOneParseableLinePerEvent) {
  // A line from before Open shows that flushing appends instead of truncating.
  std::ofstream(path_) << "{\"t\": 1, \"event\": \"earlier run\", \"value\": 0}\n";
  eng::Analytics::Open(path_);
  eng::Analytics::DesignEvent("Levels:Area:Unlock:Unlock_Area_1", 0.f);
  eng::Analytics::DesignEvent("quote \" name", 2.5f);
  EXPECT_TRUE(eng::Analytics::Flush());
  EXPECT_TRUE(eng::Analytics::Flush());  // nothing queued: nothing written twice
  eng::Analytics::DesignEvent("Levels:Area:Unlock:Unlock_Area_2", -1.f);
  EXPECT_TRUE(eng::Analytics::Flush());

  const struct {
    const char* name;
    float value;
  } expected[] = {{"earlier run", 0.f},
                  {"Levels:Area:Unlock:Unlock_Area_1", 0.f},
                  {"quote \" name", 2.5f},
                  {"Levels:Area:Unlock:Unlock_Area_2", -1.f}};
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    eng::Json j = eng::Json::parse(lines[i]);
    EXPECT_EQ(j.at("event"), expected[i].name);
    EXPECT_EQ(j.at("value").get<float>(), expected[i].value);
    EXPECT_TRUE(j.at("t").is_number_integer());
    // The hand-written first line has a t of 1, so the lower bound applies just to the lines the
    // sink wrote.
    if (i > 0) {
      EXPECT_GT(j.at("t").get<int64_t>(), 1600000000);
    }
  }
  // Flushing does not empty the recent list, and the line already in the file is not counted in
  // it.
  EXPECT_EQ(eng::Analytics::Recent().size(), 3u);
}

TEST_F(AnalyticsTest, DisabledSinkKeepsEventsInMemoryOnly) {
  eng::Analytics::OpenDisabled();
  eng::Analytics::DesignEvent("e", 1.f);
  // Flush still reports success when the sink is disabled.
  EXPECT_TRUE(eng::Analytics::Flush());
  EXPECT_FALSE(fs::exists(path_));
  ASSERT_EQ(eng::Analytics::Recent().size(), 1u);
  EXPECT_EQ(eng::Analytics::Recent()[0].name, "e");
}

}  // namespace
