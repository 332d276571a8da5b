// Tests of where the program looks for its content: beside it, in an installed tree, from a
// build folder, then in the source tree.
#include "app/GameContent.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(GameContent, FindsTheContentFolderFromTheProgramsFolder) {
  char tmpl[] = "/tmp/game_content_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root = tmpl;
  const std::string source = (fs::path(RESTAURANT_SOURCE_DIR) / "content").string();
  const struct {
    const char* name;
    const char* programFolder;  // under root
    const char* contentFolder;  // under root, made with a scenes/ folder; "" for none
    bool fromSourceTree;
  } cases[] = {
      {"beside the program", "game/", "game/content", false},
      {"an installed tree", "usr/bin/", "usr/share/restaurant/content", false},
      {"a build folder", "src/build/ci/", "src/content", false},
      {"the folder without its last slash", "opt/game", "opt/game/content", false},
      {"nothing near the program", "lonely/bin/", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(root / "case", ec);
    const fs::path base = root / "case";
    fs::create_directories(base / c.programFolder);
    if (*c.contentFolder) fs::create_directories(base / c.contentFolder / "scenes");
    const std::string found = FindContentDirFrom((base / c.programFolder).string());
    if (c.fromSourceTree) EXPECT_EQ(found, source);
    else EXPECT_EQ(fs::path(found), base / c.contentFolder);
  }
  EXPECT_EQ(FindContentDirFrom(""), source);  // the system could not tell
  fs::remove_all(root);
}
