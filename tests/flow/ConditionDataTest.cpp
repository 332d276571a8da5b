// Transition conditions: three-way comparison of observable values and the comparison modes.
#include "flow/ConditionData.h"

#include "FlowTestSupport.h"
#include "flow/BoolConditionData.h"
#include "flow/FloatConditionData.h"
#include "flow/IntConditionData.h"
#include "flow/StringConditionData.h"

namespace flowtest {
namespace {

// Puts float, int, string and bool conditions through known operand pairs and checks both the
// result of Compare (-1, 0 or 1) and the answer Value draws from it. The tested value is in
// m_Data; the other operand is m_ComparedLocal while m_compareLocal is set, and m_ComparedData
// otherwise. The kModes table turns each comparison result into the expected answer, and the tests
// for constants and for missing operands both walk it.
class ConditionDataTest : public FlowTest {};

// The answer of each comparison for one Compare result, in enum order.
struct ModeCase {
  Comparison comparison;
  bool whenLess, whenEqual, whenGreater;
};
// The three flags stand for Compare giving -1, 0 and 1, so a tested value below the other operand
// satisfies Less and NotEqual only.
const ModeCase kModes[] = {
    {Comparison::Greater, false, false, true},
    {Comparison::Less, true, false, false},
    {Comparison::Equals, false, true, false},
    {Comparison::NotEqual, true, false, true},
};

TEST_F(ConditionDataTest, FloatAgainstALocalConstant) {
  auto* speed = MakeValue<FloatData>("speed", 10.f);
  FloatConditionData c;
  c.m_Data = speed;
  c.m_compareLocal = true;
  c.m_ComparedLocal = 10.f;
  // One condition serves all modes and only the observable changes, so each Value call has to read
  // the current number afresh.
  for (const ModeCase& m : kModes) {
    c.m_comparison = m.comparison;
    speed->SetValue(9.5f);
    EXPECT_EQ(c.Value(), m.whenLess);
    speed->SetValue(10.f);
    EXPECT_EQ(c.Value(), m.whenEqual);
    speed->SetValue(10.5f);
    EXPECT_EQ(c.Value(), m.whenGreater);
  }
}

TEST_F(ConditionDataTest, MoneyIsAFloatValueToo) {
  FloatConditionData c;
  c.m_Data = MakeValue<MoneyData>("cash", 250.f);
  c.m_ComparedData = MakeValue<FloatData>("goal", 200.f);
  EXPECT_EQ(c.Compare(), 1);
  // The mode is left at its default here; a result of 1 holds only under Greater or NotEqual.
  EXPECT_TRUE(c.Value());
}

TEST_F(ConditionDataTest, ComparesWithASecondValueUnlessLocal) {
  IntConditionData c;
  c.m_Data = MakeValue<IntData>("level", 3);
  c.m_ComparedData = MakeValue<IntData>("target", 5);
  // The constant equals the tested 3 while the second value is 5, so 0 or -1 tells which operand
  // was used.
  c.m_ComparedLocal = 3;
  c.m_comparison = Comparison::Less;
  EXPECT_EQ(c.Compare(), -1);
  c.m_compareLocal = true;
  EXPECT_EQ(c.Compare(), 0);
  c.m_ComparedData->SetValue(1);  // ignored while local
  EXPECT_EQ(c.Compare(), 0);
  c.m_compareLocal = false;
  EXPECT_EQ(c.Compare(), 1);
}

TEST_F(ConditionDataTest, BoolAndTextOrdering) {
  struct TextCase {
    const char* value;
    const char* compared;
    int expected;
  };
  // Byte-wise: capitals before lower case, multi-byte UTF-8 after ASCII, a prefix first.
  const TextCase texts[] = {
      {"apple", "apple", 0}, {"B", "a", -1}, {"z", "\xC3\xA9", -1}, {"ab", "abc", -1}, {"b", "abc", 1}, {"", "", 0},
  };
  StringConditionData s;
  s.m_Data = MakeValue<StringData>("word", std::string());
  s.m_compareLocal = true;
  // In the accented case 0x7A meets 0xC3, so bytes must compare as unsigned; signed ones would
  // reverse the order.
  for (const TextCase& t : texts) {
    s.m_Data->SetValue(t.value);
    s.m_ComparedLocal = t.compared;
    EXPECT_EQ(s.Compare(), t.expected) << t.value << " vs " << t.compared;
  }

  BoolConditionData b;
  b.m_Data = MakeValue<BoolData>("flag", false);
  b.m_compareLocal = true;
  b.m_ComparedLocal = true;
  EXPECT_EQ(b.Compare(), -1) << "false before true";
  b.m_Data->SetValue(true);
  EXPECT_EQ(b.Compare(), 0);
  b.m_ComparedLocal = false;
  EXPECT_EQ(b.Compare(), 1);
}

TEST_F(ConditionDataTest, NothingToCompareReadsAsMinusOne) {
  struct MissingCase {
    const char* what;
    bool hasData, dataWritten, compareLocal, hasCompared;
  };
  const MissingCase cases[] = {
      {"no tested value", false, false, true, true},
      {"tested value never written", true, false, true, true},
      {"neither a constant nor a second value", true, true, false, false},
  };
  for (const MissingCase& m : cases) {
    SCOPED_TRACE(m.what);
    // Each case creates its values under the same names, so both the assets and the int values are
    // cleared first.
    eng::AssetLibrary::ResetForTests();
    DataProvider<int>::ResetForTests();
    IntConditionData c;
    if (m.hasData) {
      auto* v = eng::AssetLibrary::Create<IntData>("tested");
      if (m.dataWritten) v->SetValue(7);
      c.m_Data = v;
    }
    if (m.hasCompared) c.m_ComparedData = MakeValue<IntData>("other", 99);
    c.m_compareLocal = m.compareLocal;
    c.m_ComparedLocal = -5;  // would make the comparison positive
    EXPECT_EQ(c.Compare(), -1);
    for (const ModeCase& mode : kModes) {
      c.m_comparison = mode.comparison;
      // A missing operand answers as if the tested value were smaller: Less and NotEqual hold,
      // Greater and Equals do not.
      EXPECT_EQ(c.Value(), mode.whenLess);
    }
  }
}

TEST_F(ConditionDataTest, UnknownComparisonNeverHolds) {
  IntConditionData c;
  c.m_Data = MakeValue<IntData>("n", 1);
  c.m_compareLocal = true;
  c.m_comparison = static_cast<Comparison>(7);
  EXPECT_FALSE(c.Value());
}

}  // namespace
}  // namespace flowtest
