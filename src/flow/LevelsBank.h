// The level counter and how it maps onto chapters and levels, persisted as "CurrentLevelID".
#pragma once

#include <memory>
#include <vector>

#include "flow/ChapterData.h"
#include "flow/LevelData.h"
#include "platform/DataAsset.h"
#include "platform/Object.h"

// Raw counters 0 .. N-1 address the authored levels in chapter order (N = every level of
// `chapters`); from N on the counter cycles through the looped levels only (L of them, in
// `loopedChapters`) with period L. Negative counters address the first level.
//
// Lookups outside that data model return null rather than fail: an index past the end of
// the list in use, or a counter at or past N while no level is looped. Walking a list
// past its last level wraps to its first.
class LevelsBank : public eng::DataAsset {
 public:
  static constexpr const char* kPrefKey = "CurrentLevelID";

  // Authored, in play order.
  std::vector<eng::Ref<ChapterData>> chapters;
  // Run time: copies of the chapters keeping only their looped levels, without the chapters
  // left empty. Rebuilt by Init.
  std::vector<std::unique_ptr<ChapterData>> loopedChapters;

  // Rebuilds loopedChapters, then writes the counter with the stored value (0 when absent),
  // so the key is written back at every start.
  void Init();

  // The stored counter (0 when absent), not the field.
  int CurrentLevelID() const;
  // Sets and stores the counter, then recomputes the chapter and level position.
  void SetCurrentLevelID(int value);
  int CurrentChapterID() const { return currentChapterID; }
  int CurrentSubLevelID() const { return currentSubLevelID; }

  ChapterData* GetCurrentChapter() const;
  LevelData* GetCurrentSubLevel() const;
  // The chapter after the current one in the list in use, wrapping to the first.
  ChapterData* GetNextChapter() const;
  // Below N: the level after the current one in authored order, wrapping to the first.
  // At or past N: the looped level that the next counter value addresses.
  LevelData* GetNextSubLevel() const;
  // The chapter / level of a raw number, reduced modulo N and walked over the list in use.
  ChapterData* GetChapter(int rawID) const;
  LevelData* GetSubLevel(int rawID) const;

  int GetTotalLevelsCountNoLooped() const;
  int GetTotalLevelsCountLooped() const;

 private:
  struct Position {
    int chapter = 0;
    int level = 0;
  };
  // The raw counter field and the position it addresses in the list in use.
  int currentLevelID = 0;
  int currentChapterID = 0;
  int currentSubLevelID = 0;

  // `looped` selects loopedChapters, otherwise chapters.
  bool UsesLoopedList() const { return currentLevelID >= GetTotalLevelsCountNoLooped(); }
  int ChapterCount(bool looped) const;
  ChapterData* ChapterAt(bool looped, int chapter) const;
  LevelData* LevelAt(bool looped, int chapter, int level) const;
  Position Walk(bool looped, int steps) const;
};
