// A level's name as players see it, and its number in the authored order of the chapters.
#pragma once

#include <string>

#include "flow/LevelData.h"
#include "flow/LevelsBank.h"
#include "platform/Component.h"

// Sits beside the Level marker at the root of a level template.
class LevelTitle : public eng::Component {
 public:
  std::string title;  // e.g. "Sunny Diner"
};

// The title on the root of the level's template, else the level asset's name; empty
// without a level.
std::string LevelDisplayName(const LevelData* level);

// 1 for the first level of the first chapter, counting every authored level in play order;
// a looped level keeps the number of its first pass. 0 when the level is not authored.
int AuthoredLevelNumber(const LevelsBank& bank, const LevelData* level);
