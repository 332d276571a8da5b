// The level counter: chapters and looped levels, persistence, and the next-level lookups.
#include "flow/LevelsBank.h"

#include "FlowTestSupport.h"

namespace flowtest {
namespace {

// Chapters A = [a1, a2 (not looped), a3] and B = [b1, b2]: N = 5, looped A' = [a1, a3], B' = [b1, b2], L = 4.
class LevelsBankTest : public FlowTest {
 protected:
  // Builds the chapters but leaves Init to each test, because Init derives the looped list and
  // reads the stored counter. A test can therefore change the chapters or the looped flags first.
  void SetUp() override {
    FlowTest::SetUp();
    a = Chapter("A", {Level("a1"), Level("a2", false), Level("a3")});
    b = Chapter("B", {Level("b1"), Level("b2")});
    bank = eng::AssetLibrary::Create<LevelsBank>("Levels");
    bank->chapters = {a, b};
  }
  static LevelData* Level(const std::string& name, bool looped = true) {
    LevelData* l = eng::AssetLibrary::Create<LevelData>(name);
    l->isLooped = looped;
    return l;
  }
  static ChapterData* Chapter(const std::string& name, std::vector<LevelData*> levels) {
    ChapterData* c = eng::AssetLibrary::Create<ChapterData>(name);
    for (LevelData* l : levels) c->subLevels.push_back(l);
    return c;
  }
  // A missing level or chapter turns into "(none)", so a failed lookup shows up as a readable
  // mismatch and not as a null dereference.
  static std::string NameOf(const eng::Object* o) { return o ? o->GetName() : "(none)"; }

  ChapterData *a = nullptr, *b = nullptr;
  LevelsBank* bank = nullptr;
};

// Counters 0 to 4 address the authored levels. From 5 on, the index is (counter - 5) % 4 in [a1,
// a3, b1, b2]: 6 gives index 1, a3, and 13 gives index 0, a1. Chapter and sub-level indices then
// refer to the looped chapters, so a3 is sub-level 1 there and not 2. Negative counters play the
// first level, but are kept and stored unchanged.
TEST_F(LevelsBankTest, CounterAddressesAuthoredLevelsThenCyclesThroughTheLoopedOnes) {
  struct Case {
    int counter;
    int chapter, subLevel;
    const char* level;
    const char* chapterName;
  };
  const Case cases[] = {
      {0, 0, 0, "a1", "A"}, {1, 0, 1, "a2", "A"}, {2, 0, 2, "a3", "A"}, {3, 1, 0, "b1", "B"}, {4, 1, 1, "b2", "B"},
      {5, 0, 0, "a1", "A"}, {6, 0, 1, "a3", "A"}, {7, 1, 0, "b1", "B"}, {8, 1, 1, "b2", "B"}, {9, 0, 0, "a1", "A"},
      {13, 0, 0, "a1", "A"}, {-1, 0, 0, "a1", "A"}, {-7, 0, 0, "a1", "A"},
  };
  bank->Init();
  EXPECT_EQ(bank->GetTotalLevelsCountNoLooped(), 5);
  EXPECT_EQ(bank->GetTotalLevelsCountLooped(), 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    bank->SetCurrentLevelID(c.counter);
    EXPECT_EQ(bank->CurrentLevelID(), c.counter);
    // The default 12345 matches no case, so a counter that was not stored fails the check.
    EXPECT_EQ(eng::Prefs::Main().GetInt("CurrentLevelID", 12345), c.counter);
    EXPECT_EQ(bank->CurrentChapterID(), c.chapter);
    EXPECT_EQ(bank->CurrentSubLevelID(), c.subLevel);
    EXPECT_EQ(NameOf(bank->GetCurrentSubLevel()), c.level);
    EXPECT_EQ(NameOf(bank->GetCurrentChapter()), c.chapterName);
  }
}

// The looped chapters are objects of their own that point at the same level assets. Filtering out
// a2 must therefore leave chapter A with its three levels.
TEST_F(LevelsBankTest, LoopedListKeepsOnlyLoopedLevelsAndLeavesTheAuthoredChaptersAlone) {
  bank->Init();
  ASSERT_EQ(bank->loopedChapters.size(), 2u);
  EXPECT_NE(bank->loopedChapters[0].get(), a);
  ASSERT_EQ(bank->loopedChapters[0]->subLevels.size(), 2u);
  EXPECT_EQ(bank->loopedChapters[0]->subLevels[1].Get(), a->subLevels[2].Get()) << "the same level assets";
  EXPECT_EQ(a->subLevels.size(), 3u);
  bank->Init();
  EXPECT_EQ(bank->loopedChapters.size(), 2u) << "rebuilt, not appended";
}

// Bonus adds two authored levels but none to the cycle, so N = 7 and L = 4. B is third in the
// authored list and second in the looped one, which is why its chapter index is 1 during the
// cycle.
TEST_F(LevelsBankTest, ChapterWithoutLoopedLevelsDisappearsFromTheCycle) {
  ChapterData* bonus = Chapter("Bonus", {Level("x1", false), Level("x2", false)});
  bank->chapters = {a, bonus, b};
  bank->Init();
  EXPECT_EQ(bank->GetTotalLevelsCountNoLooped(), 7);
  EXPECT_EQ(bank->GetTotalLevelsCountLooped(), 4);
  ASSERT_EQ(bank->loopedChapters.size(), 2u);
  EXPECT_EQ(bank->loopedChapters[1]->GetName(), "B");
  // (9 - 7) % 4 = 2 picks b1 from [a1, a3, b1, b2].
  bank->SetCurrentLevelID(7 + 2);  // the third looped level
  EXPECT_EQ(NameOf(bank->GetCurrentSubLevel()), "b1");
  EXPECT_EQ(bank->CurrentChapterID(), 1);
}

// The default -99 tells a stored 0 from a missing key. The second Init picks up the 7 written
// behind the bank's back: (7 - 5) % 4 = 2, which is b1.
TEST_F(LevelsBankTest, InitRestoresTheStoredCounterAndWritesItBack) {
  bank->Init();
  EXPECT_TRUE(eng::Prefs::Main().HasKey("CurrentLevelID")) << "a fresh install stores 0";
  EXPECT_EQ(eng::Prefs::Main().GetInt("CurrentLevelID", -99), 0);

  eng::Prefs::Main().SetInt("CurrentLevelID", 7);
  bank->Init();
  EXPECT_EQ(NameOf(bank->GetCurrentSubLevel()), "b1");
}

// The next level is the one that counter + 1 addresses: from 5 it is looped index 1, a3, and from
// 8 the cycle wraps to a1. The next chapter is the one after the current chapter, wrapping from B
// to A. A negative counter acts as 0, so -1 is followed by a2.
TEST_F(LevelsBankTest, NextSubLevelAndNextChapter) {
  struct Case {
    int counter;
    const char* nextLevel;
    const char* nextChapter;
  };
  const Case cases[] = {
      {0, "a2", "B"},
      {2, "b1", "B"},  // end of chapter A
      {3, "b2", "A"},
      {4, "a1", "A"},  // the last authored level wraps to the first
      {-1, "a2", "B"},
      {5, "a3", "B"},  // in the cycle: the level the next counter addresses
      {8, "a1", "A"},
  };
  bank->Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    bank->SetCurrentLevelID(c.counter);
    EXPECT_EQ(NameOf(bank->GetNextSubLevel()), c.nextLevel);
    EXPECT_EQ(NameOf(bank->GetNextChapter()), c.nextChapter);
  }
}

// While the counter is on the authored levels, 7 % 5 = 2 gives a3. A negative number gives the
// first level and does not wrap from the end, so -2 is a1 and not b1.
TEST_F(LevelsBankTest, RawNumberLookupsReduceModuloTheAuthoredCount) {
  struct Case {
    int raw;
    const char* level;
    const char* chapter;
  };
  const Case cases[] = {{0, "a1", "A"}, {3, "b1", "B"}, {4, "b2", "B"}, {5, "a1", "A"}, {7, "a3", "A"}, {-2, "a1", "A"}};
  bank->Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(NameOf(bank->GetSubLevel(c.raw)), c.level);
    EXPECT_EQ(NameOf(bank->GetChapter(c.raw)), c.chapter);
  }
  // From here the same calls use the looped list: number 1 is a3, where the authored list has a2,
  // and number 2 is b1, in chapter B.
  bank->SetCurrentLevelID(6);  // in the cycle: walks the looped list
  EXPECT_EQ(NameOf(bank->GetSubLevel(1)), "a3");
  EXPECT_EQ(NameOf(bank->GetChapter(2)), "B");
}

// With no looped level the cycle length is 0, so there is nothing to take a remainder by. Counter
// 5, the first past the authored levels, must give null for the current level, the chapter and the
// next level.
TEST_F(LevelsBankTest, WithoutLoopedLevelsTheCycleHoldsNothing) {
  // Clears the flag on the four looped levels; a2 is already not looped. This has to come before
  // Init, which builds the looped list from these flags.
  for (LevelData* l : {a->subLevels[0].Get(), a->subLevels[2].Get(), b->subLevels[0].Get(), b->subLevels[1].Get()})
    l->isLooped = false;
  bank->Init();
  bank->SetCurrentLevelID(5);
  EXPECT_EQ(bank->GetCurrentSubLevel(), nullptr);
  EXPECT_EQ(bank->GetCurrentChapter(), nullptr);
  EXPECT_EQ(bank->GetNextSubLevel(), nullptr);
}

}  // namespace
}  // namespace flowtest
