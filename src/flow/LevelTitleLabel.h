// A label naming the level that play continues in: "Restaurant 2: Pizzeria Bella".
#pragma once

#include <string>

#include "flow/LevelData.h"
#include "flow/LevelsBank.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TextLabel.h"

// Follows the level counter: whenever the counter addresses another level, the label shows
// `prefix` + its authored number + ": " + its display name (just the number without a
// name). With `showNumber` off it shows `prefix` + the name alone (a title); with `showName`
// off, `prefix` + the number alone. The text is rebuilt only on a change, so an idle frame
// costs a comparison.
class LevelTitleLabel : public eng::Component {
 public:
  eng::Ref<LevelsBank> levelsBank;
  eng::Ref<eng::TextLabel> label;
  std::string prefix = "Restaurant ";
  bool showNumber = true;
  bool showName = true;

  void OnEnable() override { Refresh(); }
  void OnFrame() override;
  // Rewrites the label for the current level.
  void Refresh();

 private:
  const LevelData* shown_ = nullptr;
  bool shownOnce_ = false;
};
