// Tests of the preference store: typed keys, persistence, throttled flushes and bad-file recovery.
#include "platform/Prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// Runs a file-backed key/value store against a fresh temporary folder for each fixture test. A
// test typically opens a store on path_, changes it, saves, and then reads the same file through a
// second store made by Reopen, so a value that exists only in the first store's memory cannot
// satisfy the check. Log capture starts in SetUp, which lets tests count error lines by their
// text. Tests that need another location assign path_ before opening, because Reopen and the file
// helpers follow it. The last two tests have no fixture and handle process-wide state, the
// environment and the main store, which they put back themselves.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/prefs_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/prefs.json";
    // The reset comes before the capture so that errors logged by earlier tests do not show up in
    // this test's ErrorCount checks.
    eng::Log::ResetForTests();
    eng::Log::StartCapture();
  }
  void TearDown() override {
    eng::Log::StopCapture();
    eng::Log::ResetForTests();
    fs::remove_all(dir_);
  }

  // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
  // file closed before a store opens it. Binary mode keeps the bytes exactly as given.
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // What a fresh process would read back from the file.
  eng::Prefs Reopen() const {
    // A missing file also opens successfully, as an empty store, so a save that never happened
    // shows up as default values in the caller and not as a failure here. EXPECT is used because
    // ASSERT macros need a function returning void.
    eng::Prefs p;
    EXPECT_TRUE(p.OpenFile(path_));
    return p;
  }
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  // Counts only captured lines of level Error that contain the text. A result of exactly 1
  // therefore proves both that the problem was reported and that it was not repeated.
  int ErrorsMentioning(const std::string& text) const {
    int n = 0;
    for (const auto& line : eng::Log::Captured())
      if (line.level == eng::LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    return n;
  }

  std::string dir_;
  std::string path_;
};

// Comparing floats with == would accept 0.0 for -0.0 and would reject NaN against itself, so the
// round-trip test compares the raw 32 bits instead. memcpy reads them without breaking the
// aliasing rules.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Writes extreme values of each type in one store and compares them after a reopen. The fallbacks
// 7, 7.f and "x" occur in none of the lists, so a lost key cannot pass for a stored value.
TEST_F(PrefsTest, AllTypesRoundTripExactlyAcrossReopen) {
  const int ints[] = {0, -1, 42, INT_MAX, INT_MIN};
  // These values break a careless text format: 0.1 and 1/3 need enough digits, nextafter(1, 2)
  // differs from 1 in the last bit only, and infinity and NaN have no number literal in JSON.
  const float floats[] = {0.1f,
                          -0.0f,
                          1.f / 3.f,
                          123456.789f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::nextafter(1.f, 2.f),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  const std::string strings[] = {"", "plain", "quote \" backslash \\ newline \n", "caf\xC3\xA9 \xE2\x82\xAC"};
  {
    eng::Prefs p;
    ASSERT_TRUE(p.OpenFile(path_));
    for (size_t i = 0; i < std::size(ints); ++i) p.SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) p.SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i) p.SetString("s" + std::to_string(i), strings[i]);
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(p.IsDirty());
  }
  eng::Prefs r = Reopen();
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(r.GetInt("i" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(Bits(r.GetFloat("f" + std::to_string(i), 7.f)), Bits(floats[i])) << "float #" << i;
  for (size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(r.GetString("s" + std::to_string(i), "x"), strings[i]);
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}

// Setting a key with another type replaces the old entry: "k" goes from int 5 to float 2.5 to a
// string. Reading it as an int then gives the caller's fallback -1, neither the old 5 nor a
// converted 2.
TEST_F(PrefsTest, KeyHasOneTypeAndOtherTypesReadAsDefault) {
  eng::Prefs p;
  ASSERT_TRUE(p.OpenFile(path_));
  p.SetInt("k", 5);
  p.SetFloat("k", 2.5f);
  EXPECT_EQ(p.GetInt("k", -1), -1);
  EXPECT_EQ(p.GetString("k", "d"), "d");
  EXPECT_EQ(p.GetFloat("k"), 2.5f);
  p.SetString("k", "text");
  ASSERT_TRUE(p.Save());
  // A float entry left behind next to the string would put "k" in two sections, which OpenFile
  // rejects as a bad file, so this reopen also proves that the old entry is gone.
  eng::Prefs r = Reopen();
  EXPECT_TRUE(r.HasKey("k"));
  EXPECT_EQ(r.GetFloat("k", -1.f), -1.f);
  EXPECT_EQ(r.GetString("k"), "text");
}

// Deletes must reach the file and not just the map in memory. Deleting a key that does not exist
// is allowed and leaves the others as they were.
TEST_F(PrefsTest, DeleteOneAndAllPersist) {
  eng::Prefs p;
  ASSERT_TRUE(p.OpenFile(path_));
  p.SetInt("a", 1);
  p.SetInt("b", 2);
  p.SetFloat("c", 3.f);
  p.DeleteKey("a");
  p.DeleteKey("missing");
  ASSERT_TRUE(p.Save());
  {
    eng::Prefs r = Reopen();
    EXPECT_FALSE(r.HasKey("a"));
    EXPECT_EQ(r.GetInt("b"), 2);
    EXPECT_TRUE(r.HasKey("c"));
  }
  p.DeleteAll();
  EXPECT_TRUE(p.IsDirty());
  ASSERT_TRUE(p.Save());
  eng::Prefs r = Reopen();
  EXPECT_FALSE(r.HasKey("b"));
  EXPECT_FALSE(r.HasKey("c"));
}

// Setting a key to the value it already has, or deleting an absent key, leaves nothing to write.
TEST_F(PrefsTest, OnlyChangesMakeTheStoreDirty) {
  eng::Prefs p;
  ASSERT_TRUE(p.OpenFile(path_));
  p.SetInt("sound", 1);
  ASSERT_TRUE(p.Save());
  p.SetInt("sound", 1);
  p.DeleteKey("absent");
  EXPECT_FALSE(p.IsDirty());
  // The number is equal, but int 1 becoming float 1 changes the stored type and so counts as a
  // change.
  p.SetFloat("sound", 1.f);
  EXPECT_TRUE(p.IsDirty());
}

TEST_F(PrefsTest, FlushThrottledWritesAtMostOncePerQuarterSecond) {
  eng::Prefs p;
  ASSERT_TRUE(p.OpenFile(path_));
  struct Step {
    int value;
    double now;
    int expectedOnDisk;  // -1: no file yet
  };
  // The wait is measured from the last write, not from the last attempt: the calls at 10.10 and
  // 10.24 do not push the next write beyond 10.25. 10.00 and 10.25 are exact in binary, so their
  // difference is exactly 0.25 and the limit itself is tested as inclusive.
  const Step steps[] = {
      {1, 10.00, 1},  // first flush writes at once
      {2, 10.10, 1},  // too soon
      {3, 10.24, 1},  // still too soon
      {4, 10.25, 4},  // 0.25 s after the last write
      {5, 10.30, 4},
  };
  for (const Step& s : steps) {
    p.SetInt("v", s.value);
    p.FlushThrottled(s.now);
    EXPECT_EQ(Reopen().GetInt("v", -1), s.expectedOnDisk) << "at t=" << s.now;
  }
  // Value 5 came only 0.05 s after the last write, so it is still pending. FlushNow writes it
  // without regard to the interval.
  EXPECT_TRUE(p.IsDirty());
  p.FlushNow();
  EXPECT_FALSE(p.IsDirty());
  EXPECT_EQ(Reopen().GetInt("v"), 5);
}

TEST_F(PrefsTest, MissingFileIsAnEmptyStoreAndFirstSaveCreatesFolders) {
  path_ = dir_ + "/new/deeper/prefs.json";
  eng::Prefs p;
  EXPECT_TRUE(p.OpenFile(path_));
  EXPECT_FALSE(p.HasKey("FirstStart"));
  // Opening must not create the file; it appears with the first save, along with the two missing
  // folder levels.
  EXPECT_FALSE(fs::exists(path_));
  p.SetInt("FirstStart", 1);
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(Reopen().GetInt("FirstStart"), 1);
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}

// For each kind of bad content, the open fails, one error names the path, the original bytes
// survive under another name, and the store stays bound to path_ so that the next save writes a
// new file.
TEST_F(PrefsTest, UnreadableFilesAreMovedAsideAndReplacedByTheNextSave) {
  const std::string good = R"({"version": 1, "int": {"a": 1}, "float": {"b": 2.5}, "string": {"c": "x"}})";
  // 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits, so it needs a real
  // range check. The oversized case has a string of kMaxFileBytes characters, and the JSON around
  // it takes the file over the limit.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"garbage", "\x01\x02 not json at all"},
      {"empty", ""},
      {"not an object", "[1, 2]"},
      {"newer version", R"({"version": 2, "int": {}})"},
      {"string in int section", R"({"version": 1, "int": {"a": "1"}})"},
      {"int out of range", R"({"version": 1, "int": {"a": 4294967296}})"},
      {"key in two sections", R"({"version": 1, "int": {"a": 1}, "float": {"a": 1.0}})"},
      {"larger than a store may be",
       R"({"version": 1, "string": {"s": ")" + std::string(eng::Prefs::kMaxFileBytes, 'x') + R"("}})"},
  };
  // Eight digits, six digits and an optional counter, which tells apart files moved aside under
  // the same stamp.
  const std::regex asideName(R"(prefs\.json\.corrupt-\d{8}-\d{6}(-\d+)?)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty folder and a new capture makes the counts below, one file and one
    // error, belong to this case alone.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::Log::StartCapture();
    WriteText(path_, c.text);

    eng::Prefs p;
    EXPECT_FALSE(p.OpenFile(path_));
    // Several of the texts hold an "a" that could be read before the fault is noticed; nothing
    // from a rejected file may stay in the store.
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(ErrorsMentioning(path_), 1);
    std::vector<std::string> files = FilesInDir();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], asideName)) << files[0];
    EXPECT_EQ(ReadText(dir_ + "/" + files[0]), c.text);

    p.SetInt("a", 9);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Reopen().GetInt("a"), 9);
  }
}

TEST_F(PrefsTest, APathThatIsNotARegularFileIsLeftAloneAndTheStorePlaysInMemory) {
  // A FIFO must not stall the start (opening it blocks until a writer comes); a folder must
  // not be renamed aside with everything in it.
  const std::string fifo = dir_ + "/fifo.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir_ + "/folder.json";
  fs::create_directories(folder + "/inside");
  // OpenFile returns false and the store switches to memory. Save still returns true there, since
  // nothing is left that could fail, and neither it nor FlushNow adds a second error.
  for (const std::string& path : {fifo, folder}) {
    SCOPED_TRACE(path);
    eng::Log::StartCapture();
    eng::Prefs p;
    EXPECT_FALSE(p.OpenFile(path));
    EXPECT_TRUE(p.IsInMemory());
    EXPECT_EQ(ErrorsMentioning("kept in memory"), 1);
    p.SetInt("a", 1);
    EXPECT_TRUE(p.Save());
    p.FlushNow();
    EXPECT_EQ(ErrorsMentioning(path), 1) << "said once";
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder + "/inside"));
  EXPECT_EQ(FilesInDir().size(), 2u) << "nothing moved aside or written";
}

// The limit is inclusive: kMaxStringBytes bytes are stored and reopened, while one byte more is
// refused with an error naming the key, and "Ada" stays.
TEST_F(PrefsTest, AStringTooLongForTheStoreIsRefusedAndTheOldValueKept) {
  eng::Prefs p;
  ASSERT_TRUE(p.OpenFile(path_));
  p.SetString("name", "Ada");
  p.SetString("name", std::string(eng::Prefs::kMaxStringBytes + 1, 'x'));
  EXPECT_EQ(p.GetString("name"), "Ada");
  EXPECT_EQ(ErrorsMentioning("\"name\""), 1);
  p.SetString("name", std::string(eng::Prefs::kMaxStringBytes, 'y'));
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(Reopen().GetString("name").size(), eng::Prefs::kMaxStringBytes);
}

// The three rounds normally fall within the same second, so the time in the name is not enough to
// keep them apart. A clash would overwrite an earlier file and leave fewer than three.
TEST_F(PrefsTest, SecondBadFileGetsItsOwnAsideName) {
  for (int i = 0; i < 3; ++i) {
    WriteText(path_, "{bad " + std::to_string(i));
    eng::Prefs p;
    EXPECT_FALSE(p.OpenFile(path_));
  }
  EXPECT_EQ(FilesInDir().size(), 3u);
}

TEST_F(PrefsTest, FailedSaveKeepsThePreviousFile) {
  eng::Prefs p;
  ASSERT_TRUE(p.OpenFile(path_));
  p.SetInt("money", 100);
  ASSERT_TRUE(p.Save());
  const std::string before = ReadText(path_);

  // A folder squatting on the temporary file's name makes the write fail even for root.
  fs::create_directory(path_ + ".tmp");
  p.SetInt("money", 200);
  EXPECT_FALSE(p.Save());
  EXPECT_FALSE(p.Save());
  EXPECT_TRUE(p.IsDirty());
  EXPECT_EQ(ErrorsMentioning("Preferences not saved"), 1);  // repeats are not logged
  EXPECT_EQ(ReadText(path_), before);

  fs::remove(path_ + ".tmp");
  // No setter is called after the failures: the value 200 was still marked as unsaved, so a plain
  // retry is enough to write it.
  EXPECT_TRUE(p.Save());
  EXPECT_EQ(Reopen().GetInt("money"), 200);
}

// A path below a regular file cannot exist, so opening finds nothing and succeeds. Only Save
// fails, as no folder can be made there, and the file in the way keeps its content.
TEST_F(PrefsTest, SaveUnderARegularFileFailsAndReports) {
  WriteText(dir_ + "/file", "x");
  path_ = dir_ + "/file/prefs.json";
  eng::Prefs p;
  EXPECT_TRUE(p.OpenFile(path_));  // reads as missing
  p.SetInt("a", 1);
  EXPECT_FALSE(p.Save());
  EXPECT_EQ(ErrorsMentioning("Preferences not saved"), 1);
  EXPECT_EQ(ReadText(dir_ + "/file"), "x");
}

TEST_F(PrefsTest, InMemoryStoreNeverWrites) {
  eng::Prefs p;
  ASSERT_TRUE(p.OpenFile(path_));
  // Switching to memory drops the path opened just before. A file-backed store would write on its
  // first throttled flush, so the empty folder shows that the switch took effect.
  p.OpenInMemory();
  p.SetInt("a", 1);
  EXPECT_TRUE(p.Save());
  p.FlushThrottled(100.0);
  EXPECT_TRUE(FilesInDir().empty());
  EXPECT_EQ(p.GetInt("a"), 1);
}

TEST(LegacyPrefsPath, FollowsXdgDataHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // The text is copied because setenv may invalidate the pointers returned by getenv. Afterwards
  // the pointers are only tested for null, which keeps a variable that was unset apart from one
  // that was empty.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";
  // XDG_DATA_HOME counts only when it is an absolute path; unset, empty and relative values all
  // fall back to HOME.
  const struct {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data", "/home/u", "/data/restaurant/prefs.json"},
      {nullptr, "/home/u", "/home/u/.local/share/restaurant/prefs.json"},
      {"", "/home/u", "/home/u/.local/share/restaurant/prefs.json"},
      {"relative", "/home/u", "/home/u/.local/share/restaurant/prefs.json"},
  };
  for (const auto& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    // EXPECT and not ASSERT, so that a mismatch does not leave the function before the environment
    // is restored below.
    EXPECT_EQ(eng::LegacyPrefsPath(), c.expected);
  }
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}

// The first reset removes whatever earlier tests left in the shared main store, and the second
// both proves that the key is dropped and leaves nothing for later tests.
TEST(PrefsMain, StartsInMemoryAndResets) {
  eng::Prefs::ResetMainForTests();
  EXPECT_TRUE(eng::Prefs::Main().IsInMemory());
  eng::Prefs::Main().SetInt("hasDoneTuto1", 1);
  eng::Prefs::ResetMainForTests();
  EXPECT_FALSE(eng::Prefs::Main().HasKey("hasDoneTuto1"));
}

}  // namespace
