// Keys that game modules add to the statistics printed by `--stats`.
#pragma once

#include <functional>
#include <vector>

#include "platform/TypeInfo.h"

namespace eng {

class RunStats {
 public:
  using Contributor = std::function<void(Json& stats)>;
  // Contributors run, in the order added, when the statistics are written.
  static void AddContributor(Contributor fn);
  static void Contribute(Json& stats);
  static void ResetForTests();
};

}  // namespace eng
