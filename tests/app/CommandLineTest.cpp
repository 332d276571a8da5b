// The command line: options with their values after a space or "=", the messages for bad
// ones, and the README's copy of --help kept equal to the program's own text.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Parses `args` (split at spaces); `error` receives the message of a bad command line.
std::optional<CommandLine> Parse(const std::string& args, std::string& error) {
  std::vector<std::string> words{"restaurant"};
  std::istringstream in(args);
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLine, ValuesFollowAfterASpaceOrAnEqualsSign) {
  for (const char* args : {"--seed 7 --frames 30 --size 320x480 --scene a.json --dt 0.05",
                           "--seed=7 --frames=30 --size=320x480 --scene=a.json --dt=0.05",
                           "--seed=7 --frames 30 --size=320x480 --scene a.json --dt=0.05"}) {
    std::string error;
    const std::optional<CommandLine> c = Parse(args, error);
    ASSERT_TRUE(c) << args << ": " << error;
    EXPECT_EQ(c->seed, 7u) << args;
    EXPECT_TRUE(c->seedGiven) << args;
    EXPECT_EQ(c->frames, 30) << args;
    EXPECT_EQ(c->width, 320) << args;
    EXPECT_EQ(c->height, 480) << args;
    EXPECT_EQ(c->scene, "a.json") << args;
    EXPECT_DOUBLE_EQ(c->dt, 0.05) << args;
  }
  std::string error;
  const std::optional<CommandLine> c = Parse("--stats=- --input=a=b.json", error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->stats, "-");
  EXPECT_EQ(c->input, "a=b.json") << "only the first \"=\" separates";
}

TEST(CommandLine, FlagsHelpAndVersion) {
  std::string error;
  const std::optional<CommandLine> c = Parse("--fresh --headless --autoplay --dev --help --version", error);
  ASSERT_TRUE(c) << error;
  EXPECT_TRUE(c->fresh && c->headless && c->autoplay && c->dev && c->help && c->version);
  EXPECT_EQ(std::string(VersionText()).rfind("restaurant ", 0), 0u) << VersionText();
  EXPECT_EQ(std::string(VersionText()).back(), '\n');
}

TEST(CommandLine, BadArgumentsGetOneClearMessage) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--nope", "unknown option \"--nope\" (see --help)"},
      {"--nope=3", "unknown option \"--nope\" (see --help)"},
      {"--scene", "--scene needs a value"},
      {"--scene=", "--scene needs a value after \"=\""},
      {"--frames=-3", "--frames expects a whole number of frames, got \"-3\""},
      {"--frames=3x", "--frames expects a whole number of frames, got \"3x\""},
      {"--dt=0", "--dt expects a frame time in seconds between 0 and 1, got \"0\""},
      {"--size=10", "--size expects WIDTHxHEIGHT (64 to 8192), got \"10\""},
      {"--seed=-1", "--seed expects a non-negative whole number, got \"-1\""},
      {"--fresh=yes", "--fresh takes no value, got \"--fresh=yes\""},
      {"--version=2", "--version takes no value, got \"--version=2\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.args;
    EXPECT_EQ(error, c.message) << c.args;
  }
}

// The README shows `restaurant --help` in a code block; it is read when the test runs, so an
// option added to the program fails here until the README shows it too.
TEST(CommandLine, TheReadmeShowsTheHelpTextAsTheProgramPrintsIt) {
  std::ifstream in(std::string(RESTAURANT_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md not found";
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string readme = ss.str();
  const std::string prompt = "$ restaurant --help\n";
  const size_t start = readme.find(prompt);
  ASSERT_NE(start, std::string::npos) << "the README has no \"" << prompt << "\" block";
  const size_t end = readme.find("```", start);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(readme.substr(start + prompt.size(), end - start - prompt.size()), UsageText());
}

}  // namespace
