// A chapter: its levels in play order.
#pragma once

#include <vector>

#include "flow/LevelData.h"
#include "platform/DataAsset.h"
#include "platform/Object.h"

class ChapterData : public eng::DataAsset {
 public:
  std::vector<eng::Ref<LevelData>> subLevels;
};
