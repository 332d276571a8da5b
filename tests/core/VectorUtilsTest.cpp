// Ground-plane vector helpers and the empty-slot scan of reference arrays.
#include "core/VectorUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

TEST(VectorUtilsTest, OverrideYKeepsXAndZ) {
  EXPECT_EQ(OverrideY(glm::vec3(1.0f, 2.0f, 3.0f), -5.0f), glm::vec3(1.0f, -5.0f, 3.0f));
}

TEST(VectorUtilsTest, ToVector3XZMapsOntoTheGround) {
  EXPECT_EQ(ToVector3_XZ(glm::vec2(0.3f, 0.8f), false), glm::vec3(0.3f, 0.0f, 0.8f));
  EXPECT_EQ(ToVector3_XZ(glm::vec2(0.3f, 0.8f), true), glm::vec3(0.8f, 0.0f, 0.3f));
}

TEST(VectorUtilsTest, ContainsNullFindsAnEmptySlot) {
  int a = 0, b = 0, c = 0;
  struct Case {
    std::vector<int*> slots;
    bool expected;
  };
  const Case cases[] = {
      {{}, false},
      {{&a, &b, &c}, false},
      {{&a, &b, &c, nullptr}, true},  // four slots, the last one empty
      {{nullptr, &a}, true},
  };
  for (const Case& k : cases) EXPECT_EQ(ContainsNull(k.slots), k.expected);

  const int* builtIn[2] = {&a, nullptr};
  EXPECT_TRUE(ContainsNull(builtIn));
  std::array<std::unique_ptr<int>, 2> owned{std::make_unique<int>(1), std::make_unique<int>(2)};
  EXPECT_FALSE(ContainsNull(owned));
}

// A handle-like element: empty through its explicit conversion; counts how often it is asked.
struct Handle {
  bool valid;
  int* checks;
  explicit operator bool() const {
    ++*checks;
    return valid;
  }
};

TEST(VectorUtilsTest, ContainsNullStopsAtTheFirstEmptyElement) {
  int checks = 0;
  const std::vector<Handle> handles{{true, &checks}, {false, &checks}, {false, &checks}, {true, &checks}};
  EXPECT_TRUE(ContainsNull(handles));
  EXPECT_EQ(checks, 2);
}

}  // namespace
