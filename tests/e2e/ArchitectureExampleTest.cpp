// The example scene file in docs/architecture.md loads and plays: the test takes it from the
// document when it runs, so the document cannot drift from what the loader accepts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameRun.h"

namespace {

class ArchitectureExample : public GameRunTest {};

TEST_F(ArchitectureExample, TheExampleSceneLoadsAndPlaysWithTheGamesContent) {
  std::ifstream in(std::string(RESTAURANT_SOURCE_DIR) + "/docs/architecture.md");
  ASSERT_TRUE(in) << "docs/architecture.md not found";
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string doc = ss.str();
  const std::string intro = "A scene file:\n\n```json\n";
  const size_t start = doc.find(intro);
  ASSERT_NE(start, std::string::npos) << "the document has no \"A scene file:\" example";
  const size_t end = doc.find("```", start + intro.size());
  ASSERT_NE(end, std::string::npos);
  const std::string scene = Write("example.json", doc.substr(start + intro.size(), end - start - intro.size()));

  const GameRun r = RunGame("--headless --fresh --frames 30 --stats - --scene " + scene);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.stats["frames"], 30) << r.out;
  EXPECT_EQ(r.stats["errors"], 0) << r.out;
}

}  // namespace
