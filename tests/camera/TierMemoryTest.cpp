// The remembered auto tier: a later run starts from it, every tenth looks again, a step down
// is kept, and a missing, broken, stale or foreign file remembers nothing and is rewritten.
#include "camera/TierMemory.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/BakeCache.h"
#include "../ScratchFolder.h"

namespace {

using eng::QualityTier;

class TierMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchFolder("restaurant-tier");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path() const { return (dir_ / "cache" / "quality.bake").string(); }
  static uint64_t KeyOf(const std::string& driver = "soft", int w = 1280, int h = 720) {
    return TierMemory::Key(77, driver, w, h);
  }
  // A run: opens the file and takes what it remembers.
  std::optional<QualityTier> Run(uint64_t key = KeyOf()) {
    TierMemory m;
    m.Open(Path(), key);
    return m.Begin();
  }
  void Pick(QualityTier tier, uint64_t key = KeyOf()) {
    TierMemory m;
    m.Open(Path(), key);
    ASSERT_TRUE(m.Remember(tier, true));
  }
  std::vector<char> FileBytes() const {
    std::ifstream in(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void SetFileBytes(const std::vector<char>& bytes) const {
    std::filesystem::create_directories(dir_ / "cache");
    std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir_;
};

TEST_F(TierMemoryTest, APickIsTakenByLaterRunsAndEveryTenthRunLooksAgain) {
  EXPECT_EQ(Run(), std::nullopt);  // nothing yet: measure
  Pick(QualityTier::Medium);
  // Nine runs start at medium; the tenth measures (and its pick starts the count again).
  for (uint32_t run = 1; run < TierMemory::kLookAgainEvery; ++run) EXPECT_EQ(Run(), QualityTier::Medium) << run;
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(Run(), std::nullopt);  // until something is picked, every run measures
  Pick(QualityTier::High);
  // High has nothing better to look at: every run takes it.
  for (uint32_t run = 0; run < 3 * TierMemory::kLookAgainEvery; ++run) ASSERT_EQ(Run(), QualityTier::High) << run;
}

TEST_F(TierMemoryTest, AStepDownIsKeptWithoutStartingTheCountAgain) {
  Pick(QualityTier::High);
  {
    TierMemory m;
    m.Open(Path(), KeyOf());
    EXPECT_EQ(m.Begin(), QualityTier::High);
    ASSERT_TRUE(m.Remember(QualityTier::Medium, false));  // frames ran long at high
  }
  for (uint32_t run = 1; run < TierMemory::kLookAgainEvery; ++run) EXPECT_EQ(Run(), QualityTier::Medium) << run;
  {
    TierMemory m;
    m.Open(Path(), KeyOf());
    EXPECT_EQ(m.Runs(), TierMemory::kLookAgainEvery - 1);
    ASSERT_TRUE(m.Remember(QualityTier::Low, false));
  }
  EXPECT_EQ(Run(), std::nullopt);  // the count went on: this run looks again
}

TEST_F(TierMemoryTest, AnotherBuildDriverOrSizeRemembersNothingAndItsPickReplacesTheFile) {
  Pick(QualityTier::Low);
  const std::vector<uint64_t> others = {KeyOf("other"), KeyOf("soft", 720, 1280), KeyOf("soft", 1280, 721),
                                        TierMemory::Key(78, "soft", 1280, 720)};
  for (uint64_t key : others) {
    EXPECT_NE(key, KeyOf());
    EXPECT_EQ(Run(key), std::nullopt);
  }
  Pick(QualityTier::High, KeyOf("other"));
  EXPECT_EQ(Run(KeyOf("other")), QualityTier::High);
  EXPECT_EQ(Run(), std::nullopt);  // one file: the last machine's pick
}

TEST_F(TierMemoryTest, NoBuildNoDriverOrNoPathRemembersNothing) {
  EXPECT_EQ(TierMemory::Key(0, "soft", 1, 1), 0u);
  EXPECT_EQ(TierMemory::Key(77, "", 1, 1), 0u);
  for (const auto& [path, key] : std::vector<std::pair<std::string, uint64_t>>{{"", KeyOf()}, {Path(), 0}}) {
    TierMemory m;
    m.Open(path, key);
    EXPECT_FALSE(m.Enabled());
    EXPECT_FALSE(m.Remember(QualityTier::Low, true));
    EXPECT_EQ(m.Begin(), std::nullopt);
  }
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(TierMemoryTest, BrokenFilesRememberNothingAndAreRewritten) {
  Pick(QualityTier::Medium);
  const std::vector<char> good = FileBytes();
  ASSERT_FALSE(good.empty());
  // A payload of the right shape under a valid header, but with values no run writes.
  auto payloadFile = [](uint8_t tier, uint32_t runs, bool extra) {
    eng::ByteWriter w;
    w.Put(tier);
    w.Put(runs);
    if (extra) w.Put(uint8_t{0});
    return w.bytes();
  };
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"header cut short", std::vector<char>(good.begin(), good.begin() + 10)},
      {"payload cut short", std::vector<char>(good.begin(), good.end() - 1)},
      {"a byte too many", [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }()},
      {"payload byte changed", [&] {
         auto b = good;
         b.back() ^= 0x5A;
         return b;
       }()},
      {"magic changed", [&] {
         auto b = good;
         b[0] = 'X';
         return b;
       }()},
      {"text", {'h', 'i', 'g', 'h', '\n'}},
      {"noise", std::vector<char>(4096, '\x7f')},
  };
  for (const Case& k : cases) {
    SetFileBytes(k.bytes);
    EXPECT_EQ(Run(), std::nullopt) << k.what;
    Pick(QualityTier::Low);
    EXPECT_EQ(Run(), QualityTier::Low) << k.what << ": rewritten";
  }
  struct Payload {
    const char* what;
    uint8_t tier;
    uint32_t runs;
    bool extra;
  };
  for (const Payload& p : std::vector<Payload>{{"unknown tier", 3, 0, false},
                                               {"tier far out", 255, 0, false},
                                               {"runs past the look", 1, TierMemory::kLookAgainEvery, false},
                                               {"runs huge", 1, 0xFFFFFFFFu, false},
                                               {"trailing byte", 1, 0, true}}) {
    ASSERT_TRUE(eng::WriteBakeCache(Path(), KeyOf(), payloadFile(p.tier, p.runs, p.extra))) << p.what;
    EXPECT_EQ(Run(), std::nullopt) << p.what;
  }
  ASSERT_TRUE(eng::WriteBakeCache(Path(), KeyOf(), payloadFile(1, 0, false)));
  EXPECT_EQ(Run(), QualityTier::Medium);  // the same shape with sound values is taken
}

TEST_F(TierMemoryTest, AFolderInPlaceOfTheFileIsNoCrash) {
  std::filesystem::create_directories(Path());
  EXPECT_EQ(Run(), std::nullopt);
  TierMemory m;
  m.Open(Path(), KeyOf());
  EXPECT_FALSE(m.Remember(QualityTier::Low, true));  // cannot be written: logged, nothing else
  EXPECT_EQ(m.Begin(), QualityTier::Low);            // this run still keeps what it picked
}

}  // namespace
