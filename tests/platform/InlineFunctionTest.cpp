// Tests of the in-place callable wrapper: small captures stay inside it, ownership moves with it.
#include "platform/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

namespace {

using Fn = eng::InlineFunction<int(int)>;

int Twice(int x) { return 2 * x; }

TEST(InlineFunction, SmallCallablesStayInPlaceAndBigOnesGoToTheHeap) {
  const std::array<int, 12> fits{1};   // 48 bytes: the whole capacity
  const std::array<int, 13> big{1};    // one int too many
  Fn a = [fits](int x) { return x + fits[0]; };
  Fn b = [big](int x) { return x + big[0]; };
  Fn c = &Twice;
  EXPECT_FALSE(a.IsOnHeap());
  EXPECT_TRUE(b.IsOnHeap());
  EXPECT_FALSE(c.IsOnHeap());
  EXPECT_EQ(a(1), 2);
  EXPECT_EQ(b(1), 2);
  EXPECT_EQ(c(3), 6);
  EXPECT_FALSE(Fn(static_cast<int (*)(int)>(nullptr)));
}

TEST(InlineFunction, MovingAndResettingKeepsExactlyOneOwnerOfTheCaptures) {
  auto token = std::make_shared<int>(7);
  const std::array<char, 64> padding{};  // forces the heap path for the second wrapper
  Fn inPlace = [token](int x) { return x + *token; };
  Fn onHeap = [token, padding](int x) { return x + *token + padding[0]; };
  EXPECT_EQ(token.use_count(), 3);
  Fn moved = std::move(inPlace);
  Fn movedHeap = std::move(onHeap);
  EXPECT_FALSE(inPlace);
  EXPECT_FALSE(onHeap);
  EXPECT_EQ(token.use_count(), 3);
  EXPECT_EQ(moved(1), 8);
  EXPECT_EQ(movedHeap(1), 8);
  moved = std::move(movedHeap);  // drops the in-place callable, takes the heap one
  EXPECT_EQ(token.use_count(), 2);
  moved.Reset();
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
