// Keys that game modules add to the statistics printed by `--stats`.
#pragma once

#include <array>
#include <cstdint>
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

// Frame times of a run of any length in fixed memory: the mean and the maximum are exact, the
// median and the 99th percentile come from logarithmic bins 1% wide (0.1 us to 100 s; values
// outside fall into the end bins) and are within 1% of the exact ones.
class FrameTimeStats {
 public:
  void Add(double microseconds);
  long long count() const { return count_; }
  double Mean() const { return count_ ? sum_ / static_cast<double>(count_) : 0.0; }
  double Max() const { return max_; }
  // The value below which a fraction p (0..1) of the frames lie.
  double Percentile(double p) const;
  // {"mean", "p50", "p99", "max"} in microseconds (zeros when empty).
  Json Summary() const;

  static constexpr double kLowest = 0.1;
  static constexpr double kRatio = 1.01;
  static constexpr int kBins = 2084;  // ceil(log(1e9) / log(1.01)) + 1

 private:
  std::array<uint64_t, kBins> bins_{};
  long long count_ = 0;
  double sum_ = 0.0;
  double min_ = 0.0;
  double max_ = 0.0;
};

}  // namespace eng
