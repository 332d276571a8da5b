// Entering a restaurant afresh: its areas forget what was paid into them.
#pragma once

#include "flow/LevelsBank.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

class Area;

// A restaurant's areas keep their remaining prices under keys of their own, so a restart
// resumes them. Moving on to a restaurant (after a win, or coming round again in the looped
// cycle) enters it afresh instead: ForgetCurrentLevelAreas, called after the counter has
// moved and before the level is copied, deletes the stored remainder of every area in the
// current level's template, so its areas start locked at their authored prices. Other
// restaurants' keys, money and upgrade levels are untouched.
class AreaProgressReset : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<AreaProgressReset>& t);

  eng::Ref<LevelsBank> levelsBank;  // authored

  void ForgetCurrentLevelAreas();
};
