// Owns the live level instance and offers next, previous and jump operations on the counter.
#pragma once

#include "flow/LevelData.h"
#include "flow/LevelsBank.h"
#include "platform/Component.h"

// At most one level instance made by this loader is live: loading destroys the previous one
// (at the end of the frame) and copies the current level's template under this object.
class LevelLoader : public eng::Component {
 public:
  eng::Ref<LevelsBank> levelsBank;
  // The level that SetLevel jumps to (authored).
  int levelID = 0;
  // Run time: the level whose instance is live.
  eng::Ref<LevelData> lastLevelData;

  // Creation: levelsBank->Init() (no level is loaded). Enabled: NextLevel and LoadLevel(int)
  // subscribe to the development options; disabled: they unsubscribe.
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Replaces the live instance by a copy of the current level's template. Without a current
  // level (or template) the previous instance is still destroyed and nothing is copied.
  void LoadLevel();
  // Sets the counter to levelID, then LoadLevel().
  void LoadLevel(int levelID);
  // Counter + 1 / - 1 from the stored value, no load.
  void IncrementLevelID();
  void DecrementLevelID();
  // Counter + 1 / - 1 from the stored value, then LoadLevel().
  void NextLevel();
  void PreviousLevel();
  // LoadLevel(levelID) with the authored levelID.
  void SetLevel();
};
