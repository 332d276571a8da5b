// The list of statistics contributors.
#include "platform/RunStats.h"

#include <algorithm>
#include <cmath>

#include "platform/Json.h"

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

void FrameTimeStats::Add(double microseconds) {
  const double v = std::isfinite(microseconds) ? std::max(microseconds, 0.0) : 0.0;
  const double at = v <= kLowest ? 0.0 : std::log(v / kLowest) / std::log(kRatio);
  bins_[static_cast<size_t>(std::min(at, static_cast<double>(kBins - 1)))] += 1;
  min_ = count_ == 0 ? v : std::min(min_, v);
  max_ = count_ == 0 ? v : std::max(max_, v);
  sum_ += v;
  ++count_;
}

double FrameTimeStats::Percentile(double p) const {
  if (count_ == 0) return 0.0;
  // The rank of the value sought, as a sorted list would give it (nearest rank).
  const auto rank = static_cast<uint64_t>(std::clamp(p, 0.0, 1.0) * static_cast<double>(count_ - 1) + 0.5);
  uint64_t seen = 0;
  for (int i = 0; i < kBins; ++i) {
    seen += bins_[static_cast<size_t>(i)];
    if (seen > rank) {
      // The end bins also hold everything below and above the binned span: there the
      // smallest and largest values seen are the better answers.
      if (i == 0) return min_;
      if (i == kBins - 1) return max_;
      const double mid = kLowest * std::pow(kRatio, i + 0.5);  // the bin's geometric middle
      return std::clamp(mid, min_, max_);
    }
  }
  return max_;
}

Json FrameTimeStats::Summary() const {
  return Json{{"mean", Mean()}, {"p50", Percentile(0.50)}, {"p99", Percentile(0.99)}, {"max", Max()}};
}

}  // namespace eng
