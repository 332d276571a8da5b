// Tests of the system folders: the executable's folder, the player's data folder and which
// preference file a start reads, a player's file at the older location included.
#include "platform/system/UserFolders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/user_folders_XXXXXX";
    path_ = mkdtemp(tmpl) ? tmpl : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Sets an environment variable (nullopt: unset) and puts the old value back at the end.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "{}";
}

}  // namespace

TEST(UserFolders, ChoosesThePlatformFileUnlessOnlyTheOlderOneExists) {
  const TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  const std::string platform = tmp.path() + "/new/restaurant/prefs.json";
  const std::string legacy = tmp.path() + "/old/restaurant/prefs.json";
  const struct {
    const char* name;
    bool platformExists;
    bool legacyExists;
    bool legacyIsFolder;  // a folder where the older file would be is no file
    bool systemGaveNoFolder;
    const std::string& expected;
  } cases[] = {
      {"a first start", false, false, false, false, platform},
      {"a player's file at the older location", false, true, false, false, legacy},
      {"both: the platform's file wins", true, true, false, false, platform},
      {"only the platform's file", true, false, false, false, platform},
      {"a folder at the older location", false, false, true, false, platform},
      {"no folder from the system", false, true, false, true, legacy},
      {"no folder from the system, no older file", false, false, false, true, legacy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(tmp.path() + "/new", ec);
    fs::remove_all(tmp.path() + "/old", ec);
    if (c.platformExists) Touch(platform);
    if (c.legacyExists) Touch(legacy);
    if (c.legacyIsFolder) fs::create_directories(legacy);
    EXPECT_EQ(eng::ChoosePrefsPath(c.systemGaveNoFolder ? "" : platform, legacy), c.expected);
  }
}

// A player who saved with an earlier version keeps their progress: the file at the older
// location is the one read, and saving writes it in place without losing a value.
TEST(UserFolders, AnExistingPreferenceFileIsFoundAndKept) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "the page names its save file itself (--prefs); SDL's folders are the desktop's";
#endif
  const TempDir home;
  ASSERT_FALSE(home.path().empty());
  const ScopedEnv setHome("HOME", home.path());
  const ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
  const std::string legacy = eng::LegacyPrefsPath();
  ASSERT_EQ(legacy, home.path() + "/.local/share/restaurant/prefs.json");
  {
    eng::Prefs earlier;
    ASSERT_TRUE(earlier.OpenFile(legacy));
    earlier.SetInt("Upgrade_Speed", 3);
    ASSERT_TRUE(earlier.Save());
  }

  const std::string path = eng::PrefsPath();
  ASSERT_TRUE(fs::equivalent(path, legacy)) << path;
  eng::Prefs prefs;
  ASSERT_TRUE(prefs.OpenFile(path));
  EXPECT_EQ(prefs.GetInt("Upgrade_Speed"), 3);
  prefs.SetInt("Level", 2);
  ASSERT_TRUE(prefs.Save());

  eng::Prefs again;
  ASSERT_TRUE(again.OpenFile(legacy));
  EXPECT_EQ(again.GetInt("Upgrade_Speed"), 3);
  EXPECT_EQ(again.GetInt("Level"), 2);
}

TEST(UserFolders, TheSystemNamesTheProgramsAndThePlayersFolders) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "the page names its save file itself (--prefs); SDL's folders are the desktop's";
#endif
  const std::string exe = eng::ExecutableFolder();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.back(), '/');
  EXPECT_TRUE(fs::is_directory(exe));

  const TempDir home;
  const ScopedEnv setHome("HOME", home.path());
  const ScopedEnv xdg("XDG_DATA_HOME", home.path() + "/data");
  const std::string data = eng::UserDataFolder("restaurant");
  EXPECT_EQ(data, home.path() + "/data/restaurant/");
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_EQ(eng::PrefsPath(), data + "prefs.json");  // a first start writes there
}
