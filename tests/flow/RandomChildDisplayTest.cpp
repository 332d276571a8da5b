// RandomChildDisplay: exactly one child is shown after creation, drawn among all of them.
#include "flow/RandomChildDisplay.h"

#include <set>

#include "FlowTestSupport.h"
#include "platform/Random.h"

namespace flowtest {
namespace {

using RandomChildDisplayTest = FlowTest;

// Each seed builds a fresh group and must show one child. The indices shown are gathered over 40
// fixed seeds, so the run is repeatable, and all three have to turn up.
TEST_F(RandomChildDisplayTest, ShowsExactlyOneChildAndEveryChildCanBeTheOne) {
  std::set<int> shownIndices;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    eng::Random::Seed(seed);
    eng::GameObject* o = scene.CreateObjectForBuild("Hats", nullptr);
    for (int i = 0; i < 3; ++i) scene.CreateObjectForBuild("Hat" + std::to_string(i), &o->transform());
    auto* display = o->AddComponent<RandomChildDisplay>();
    // The children are added before the build is finished, because the component is expected to
    // have collected them and picked one by then.
    scene.FinishBuild(*o);
    ASSERT_EQ(display->childGOs.size(), 3u);
    int shown = 0;
    for (int i = 0; i < 3; ++i)
      if (display->childGOs[static_cast<size_t>(i)]->activeSelf()) {
        ++shown;
        shownIndices.insert(i);
      }
    EXPECT_EQ(shown, 1) << "seed " << seed;
    scene.Clear();
  }
  EXPECT_EQ(shownIndices.size(), 3u);
}

// An empty child list must not lead to a draw, since there is no index to pick.
TEST_F(RandomChildDisplayTest, WithoutChildrenNothingHappens) {
  auto* display = scene.CreateObject("Empty")->AddComponent<RandomChildDisplay>();
  EXPECT_TRUE(display->childGOs.empty());
}

}  // namespace
}  // namespace flowtest
