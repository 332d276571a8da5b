// The level counter: persistence, the looped list and the walk from counter to position.
#include "flow/LevelsBank.h"

#include "platform/Prefs.h"

namespace {
// Turns one stored counter into a chapter and level position. Writing the counter saves it and
// walks the authored list, or the looped list once the counter reaches the authored total; the
// lookups for the current level then read that cached position, and indexes outside a list give
// null. Init has to come before them, because it builds the looped list and loads the position
// from the stored value.
int LevelCount(const ChapterData* chapter) { return chapter ? static_cast<int>(chapter->subLevels.size()) : 0; }
}  // namespace

void LevelsBank::Init() {
  loopedChapters.clear();
  for (const eng::Ref<ChapterData>& authored : chapters) {
    const ChapterData* source = authored.Get();
    if (!source) continue;
    auto copy = std::make_unique<ChapterData>();
    copy->SetName(source->GetName());
    for (const eng::Ref<LevelData>& level : source->subLevels)
      if (level && level->isLooped) copy->subLevels.push_back(level);
    if (!copy->subLevels.empty()) loopedChapters.push_back(std::move(copy));
  }
  // Comes after the loop because a counter past the authored levels is placed by walking
  // loopedChapters, which must be complete by then.
  SetCurrentLevelID(eng::Prefs::Main().GetInt(kPrefKey, 0));
}

int LevelsBank::CurrentLevelID() const { return eng::Prefs::Main().GetInt(kPrefKey, 0); }

void LevelsBank::SetCurrentLevelID(int value) {
  currentLevelID = value;
  eng::Prefs::Main().SetInt(kPrefKey, value);
  currentChapterID = currentSubLevelID = 0;
  const int n = GetTotalLevelsCountNoLooped();
  // With chapters of 3 and 2 levels, n is 5; value 4 takes four steps and lands on chapter 1,
  // level 1. The remainder keeps the sign of value, so -1 gives -1, fails the test below and
  // leaves the position at the first level.
  const int r = n > 0 ? value % n : 0;
  if (r >= 1) {
    const Position p = Walk(false, r);
    currentChapterID = p.chapter;
    currentSubLevelID = p.level;
  }
  if (value < n) return;
  // Drops the position found in the authored list, since from here on the indexes refer to
  // loopedChapters.
  currentChapterID = currentSubLevelID = 0;
  const int l = GetTotalLevelsCountLooped();
  // With n = 5 and l = 3, value 12 gives (12 - 5) % 3 = 1, the second looped level.
  const int r2 = l > 0 ? (value - n) % l : 0;
  if (r2 >= 1) {
    const Position p = Walk(true, r2);
    currentChapterID = p.chapter;
    currentSubLevelID = p.level;
  }
}

ChapterData* LevelsBank::GetCurrentChapter() const { return ChapterAt(UsesLoopedList(), currentChapterID); }

LevelData* LevelsBank::GetCurrentSubLevel() const {
  return LevelAt(UsesLoopedList(), currentChapterID, currentSubLevelID);
}

ChapterData* LevelsBank::GetNextChapter() const {
  const bool looped = UsesLoopedList();
  const int next = currentChapterID + 1;
  return ChapterAt(looped, next == ChapterCount(looped) ? 0 : next);
}

LevelData* LevelsBank::GetNextSubLevel() const {
  const int n = GetTotalLevelsCountNoLooped();
  if (n == 0) return nullptr;
  const int stored = CurrentLevelID();
  if (stored >= n) {
    const int l = GetTotalLevelsCountLooped();
    if (l == 0) return nullptr;
    // The position is walked afresh from the stored counter plus one: with n = 5 and l = 3, stored
    // 7 gives (7 + 1 - 5) % 3 = 0, the first looped level again.
    const Position p = Walk(true, (stored + 1 - n) % l);
    return LevelAt(true, p.chapter, p.level);
  }
  // On the last authored level (stored 4 with n = 5) the answer is the first authored level, not
  // the first looped one.
  if (stored % n + 1 == n) return LevelAt(false, 0, 0);
  const int c = currentSubLevelID + 1;
  if (c == LevelCount(ChapterAt(false, currentChapterID))) {
    const int next = currentChapterID + 1;
    return LevelAt(false, next == ChapterCount(false) ? 0 : next, 0);
  }
  return LevelAt(false, currentChapterID, c);
}

ChapterData* LevelsBank::GetChapter(int rawID) const {
  const int n = GetTotalLevelsCountNoLooped();
  const bool looped = UsesLoopedList();
  const Position p = Walk(looped, n > 0 ? rawID % n : 0);
  return ChapterAt(looped, p.chapter);
}

LevelData* LevelsBank::GetSubLevel(int rawID) const {
  const int n = GetTotalLevelsCountNoLooped();
  const bool looped = UsesLoopedList();
  const Position p = Walk(looped, n > 0 ? rawID % n : 0);
  return LevelAt(looped, p.chapter, p.level);
}

int LevelsBank::GetTotalLevelsCountNoLooped() const {
  int n = 0;
  for (const eng::Ref<ChapterData>& c : chapters) n += LevelCount(c.Get());
  return n;
}

int LevelsBank::GetTotalLevelsCountLooped() const {
  int n = 0;
  for (const auto& c : loopedChapters) n += LevelCount(c.get());
  return n;
}

int LevelsBank::ChapterCount(bool looped) const {
  return static_cast<int>(looped ? loopedChapters.size() : chapters.size());
}

ChapterData* LevelsBank::ChapterAt(bool looped, int chapter) const {
  // Guards both lists before they are subscripted, so callers may pass an index one past the end
  // and get null.
  if (chapter < 0 || chapter >= ChapterCount(looped)) return nullptr;
  return looped ? loopedChapters[static_cast<size_t>(chapter)].get() : chapters[static_cast<size_t>(chapter)].Get();
}

LevelData* LevelsBank::LevelAt(bool looped, int chapter, int level) const {
  const ChapterData* c = ChapterAt(looped, chapter);
  if (!c || level < 0 || level >= LevelCount(c)) return nullptr;
  return c->subLevels[static_cast<size_t>(level)].Get();
}

// One step adds 1 to the level index; at the end of a chapter the walk moves to the first
// level of the next chapter (skipping empty ones), and past the last chapter back to the first.
LevelsBank::Position LevelsBank::Walk(bool looped, int steps) const {
  Position p;
  const int chapterCount = ChapterCount(looped);
  const int total = looped ? GetTotalLevelsCountLooped() : GetTotalLevelsCountNoLooped();
  // With no levels at all, the inner loop below would circle through empty chapters forever.
  if (total == 0) return p;
  for (int s = 0; s < steps; ++s) {
    ++p.level;
    while (p.level >= LevelCount(ChapterAt(looped, p.chapter))) {
      p.level = 0;
      if (++p.chapter >= chapterCount) p.chapter = 0;
    }
  }
  return p;
}
