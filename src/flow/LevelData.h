// One authored level: its template and whether it takes part in the endless cycle.
#pragma once

#include "flow/Level.h"
#include "platform/DataAsset.h"
#include "platform/Object.h"

class LevelData : public eng::DataAsset {
 public:
  // Replayed in the cycle that follows the first pass through every level.
  bool isLooped = true;
  // The Level at the root of the level template (authored, e.g. "@Level1").
  eng::Ref<Level> levelPrefab;
  // Run time: the live copy last made from levelPrefab.
  eng::Ref<Level> levelInstance;
};
