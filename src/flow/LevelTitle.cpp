// Level names and numbers for the menu and the statistics.
#include "flow/LevelTitle.h"

#include "platform/GameObject.h"

// Derives what players read about a level from the authored data, with fallbacks for a missing
// title, template or level.
std::string LevelDisplayName(const LevelData* level) {
  if (!level) return {};
  if (const Level* prefab = level->levelPrefab.Get())
    if (const LevelTitle* t = prefab->gameObject().GetComponent<LevelTitle>(); t && !t->title.empty()) return t->title;
  return level->GetName();
}

int AuthoredLevelNumber(const LevelsBank& bank, const LevelData* level) {
  if (!level) return 0;
  int number = 0;
  for (const eng::Ref<ChapterData>& chapter : bank.chapters) {
    if (!chapter) continue;
    for (const eng::Ref<LevelData>& l : chapter->subLevels) {
      // Every list entry counts, even an empty reference: with chapters of 3 and 2 levels, the
      // first level of the second chapter is number 4.
      ++number;
      if (l.Get() == level) return number;
    }
  }
  return 0;
}
