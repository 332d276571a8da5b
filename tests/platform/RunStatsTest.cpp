// Frame-time statistics in fixed memory: exact mean and maximum, percentiles within 1%.
#include "platform/RunStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/Json.h"

namespace {

// Compares a streaming frame-time summary with the answer from a fully sorted list. The helper
// here takes its list by value, so the caller's order is kept, and picks the nearest rank: p = 0
// gives the smallest value and p = 1 the largest. The tests feed the same values to both sides,
// then try an empty summary, a single value and values outside the normal range.
double ExactPercentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

TEST(FrameTimeStats, PercentilesStayWithinOnePercentOfTheSortedList) {
  std::mt19937 rng(7);
  // Mostly quick frames, a tail of slow ones, and a few hitches far out.
  std::lognormal_distribution<double> quick(std::log(40.0), 0.3);
  std::uniform_real_distribution<double> slow(2000.0, 30000.0);
  std::vector<double> all;
  eng::FrameTimeStats stats;
  for (int i = 0; i < 200000; ++i) {
    // Every 50th value is slow, 2% of the total, so the median falls among the quick frames and
    // p99 within the slow tail.
    const double v = i % 50 == 0 ? slow(rng) : quick(rng);
    all.push_back(v);
    stats.Add(v);
  }
  double sum = 0;
  for (double v : all) sum += v;
  EXPECT_DOUBLE_EQ(stats.Mean(), sum / static_cast<double>(all.size()));
  EXPECT_DOUBLE_EQ(stats.Max(), *std::max_element(all.begin(), all.end()));
  for (double p : {0.0, 0.5, 0.9, 0.99, 0.999, 1.0}) {
    const double exact = ExactPercentile(all, p);
    EXPECT_NEAR(stats.Percentile(p), exact, exact * 0.01) << "p" << p;
  }
  const eng::Json j = stats.Summary();
  EXPECT_DOUBLE_EQ(j["p99"].get<double>(), stats.Percentile(0.99));
}

TEST(FrameTimeStats, EdgesOfTheBinsAndOddValues) {
  eng::FrameTimeStats empty;
  EXPECT_EQ(empty.Summary(), (eng::Json{{"mean", 0.0}, {"p50", 0.0}, {"p99", 0.0}, {"max", 0.0}}));

  eng::FrameTimeStats one;
  one.Add(123.0);
  EXPECT_DOUBLE_EQ(one.Percentile(0.5), 123.0) << "a single value is every percentile";

  eng::FrameTimeStats odd;
  // Sorted, these count as 0, 0, 0, 0.001 and 5e9.
  for (double v : {0.0, 1e-3, 5e9, -4.0, std::nan("")}) odd.Add(v);
  EXPECT_DOUBLE_EQ(odd.Max(), 5e9) << "beyond the last bin still counts exactly as the maximum";
  EXPECT_DOUBLE_EQ(odd.Percentile(1.0), 5e9);
  EXPECT_DOUBLE_EQ(odd.Percentile(0.0), 0.0) << "negative and NaN times count as zero";
  EXPECT_EQ(odd.count(), 5);
}

}  // namespace
