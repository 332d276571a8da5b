// Keeping the level's name and number on its label.
#include "flow/LevelTitleLabel.h"

#include <string>

#include "flow/LevelTitle.h"

// Polls the bank each frame and rewrites the text when the current level is a different object
// from the one Refresh last recorded.
void LevelTitleLabel::OnFrame() {
  const LevelsBank* bank = levelsBank.Get();
  if (!bank) return;
  if (!shownOnce_ || bank->GetCurrentSubLevel() != shown_) Refresh();
}

void LevelTitleLabel::Refresh() {
  const LevelsBank* bank = levelsBank.Get();
  eng::TextLabel* text = label.Get();
  if (!bank || !text) return;
  const LevelData* level = bank->GetCurrentSubLevel();
  shown_ = level;
  // The current level may itself be null, so a null shown_ cannot stand for "nothing shown yet";
  // this flag does.
  shownOnce_ = true;
  const std::string name = showName ? LevelDisplayName(level) : std::string();
  std::string s = prefix;
  if (showNumber) s += std::to_string(AuthoredLevelNumber(*bank, level));
  if (!name.empty()) s += showNumber ? ": " + name : name;
  text->SetText(s);
}
