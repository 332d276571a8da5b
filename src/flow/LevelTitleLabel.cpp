// Keeping the level's name and number on its label.
#include "flow/LevelTitleLabel.h"

#include <string>

#include "flow/LevelTitle.h"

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
  shownOnce_ = true;
  std::string s = prefix + std::to_string(AuthoredLevelNumber(*bank, level));
  const std::string name = LevelDisplayName(level);
  if (!name.empty()) s += ": " + name;
  text->SetText(s);
}
