// The list of statistics contributors.
#include "platform/RunStats.h"

namespace eng {
namespace {
std::vector<RunStats::Contributor>& List() {
  static std::vector<RunStats::Contributor> list;
  return list;
}
}  // namespace

void RunStats::AddContributor(Contributor fn) { List().push_back(std::move(fn)); }
void RunStats::Contribute(Json& stats) {
  for (auto& fn : List()) fn(stats);
}
void RunStats::ResetForTests() { List().clear(); }

}  // namespace eng
