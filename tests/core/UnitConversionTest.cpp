// Cash and duration texts, the reverse conversion and its error report.
#include "core/UnitConversion.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"

namespace {

enum class Op { Cash, CashDollar, CashWithoutDollars, Seconds, SecondsRatio, Round };

struct TextCase {
  Op op;
  float value;
  const char* text;
  const char* unit;  // expected UnitConversion::unit afterwards; nullptr when not a cash case
};

std::string Format(Op op, float value) {
  switch (op) {
    case Op::Cash: return UnitConversion::CashUnit(value, false);
    case Op::CashDollar: return UnitConversion::CashUnit(value, true);
    case Op::CashWithoutDollars: return UnitConversion::CashUnitWithoutDollars(value);
    case Op::Seconds: return UnitConversion::ToSeconds(value);
    case Op::SecondsRatio: return UnitConversion::ToSecondsWithRatio(value);
    case Op::Round: return UnitConversion::RoundAndString(value);
  }
  return {};
}

const TextCase kTextCases[] = {
    {Op::Cash, 0.0f, "0", ""},
    {Op::Cash, -0.0f, "0", ""},
    {Op::Cash, 999.0f, "999", ""},
    {Op::Cash, 999.96f, "1000", ""},  // below K; only the rounding reaches 1000
    {Op::Cash, 1000.0f, "1K", "K"},
    {Op::Cash, 1234.0f, "1.2K", "K"},
    {Op::Cash, 1250.0f, "1.2K", "K"},  // 12.5 tenths: the half goes to the even digit
    {Op::Cash, 1350.0f, "1.4K", "K"},  // 1.35f is slightly above 1.35
    {Op::Cash, 15000.0f, "15K", "K"},
    {Op::Cash, 999999.0f, "1000K", "K"},  // below M; 999.999 rounds to 1000.0
    {Op::Cash, 2500000.0f, "2.5M", "M"},
    {Op::Cash, 1e9f, "1B", "B"},
    {Op::Cash, 1e12f, "1T", "T"},
    {Op::Cash, 12e15f, "12AA", "AA"},
    {Op::Cash, 1e18f, "1BB", "BB"},
    {Op::Cash, 1e21f, "1CC", "CC"},
    {Op::Cash, 1e24f, "1DD", "DD"},
    {Op::Cash, 1e27f, "1EE", "EE"},
    {Op::Cash, 1e30f, "1FF", "FF"},
    {Op::Cash, 1e33f, "1GG", "GG"},
    {Op::Cash, 1e36f, "1HH", "HH"},
    {Op::Cash, 3.4028235e38f, "340.3HH", "HH"},  // the largest float
    {Op::Cash, 999999995904.0f, "1T", "T"},       // 10^12 as a float is exactly this
    {Op::Cash, 999999930000.0f, "1000B", "B"},    // the float just below it
    {Op::Cash, -1500.0f, "-1500", ""},
    {Op::CashDollar, 1234.0f, "$1.2K", "K"},
    {Op::CashDollar, 0.0f, "$0", ""},
    {Op::CashDollar, -1500.0f, "$-1500", ""},
    {Op::CashWithoutDollars, 2500000.0f, "2.5M", "M"},
    {Op::Seconds, 3.0f, "3s", nullptr},
    {Op::Seconds, 2.25f, "2.2s", nullptr},  // exact in a float: the half goes to even
    {Op::Seconds, 0.5f, "0.5s", nullptr},
    {Op::SecondsRatio, 1.5f, "1.5/s", nullptr},
    {Op::SecondsRatio, -3.5f, "-3.5/s", nullptr},
    {Op::Round, 0.04f, "0", nullptr},
    {Op::Round, 0.05f, "0.1", nullptr},  // 0.05f is slightly above 0.05
    {Op::Round, 12.34f, "12.3", nullptr},
    {Op::Round, 100.0f, "100", nullptr},
    {Op::Round, 1234567.89f, "1234568", nullptr},  // the decimal is lost above one million
};

TEST(UnitConversionTest, TextsFollowTheLadderAndTheRounding) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(::testing::Message() << "op " << static_cast<int>(c.op) << " value " << c.value);
    EXPECT_EQ(Format(c.op, c.value), c.text);
    if (c.unit != nullptr) {
      EXPECT_EQ(UnitConversion::unit, c.unit);
    }
  }
}

TEST(UnitConversionTest, UnitKeepsTheLatestCashSuffixAcrossOtherTexts) {
  UnitConversion::CashUnit(2500000.0f, false);
  UnitConversion::ToSeconds(3.0f);
  EXPECT_EQ(UnitConversion::unit, "M");
  UnitConversion::CashUnit(5.0f, false);
  EXPECT_EQ(UnitConversion::unit, "");
}

TEST(UnitConversionTest, ConsecutiveResultsAreIndependent) {
  const std::string first = UnitConversion::CashUnit(1234.0f, true);
  const std::string second = UnitConversion::ToSecondsWithRatio(1.5f);
  EXPECT_EQ(first, "$1.2K");
  EXPECT_EQ(second, "1.5/s");
}

TEST(UnitConversionTest, SharedBufferIsCreatedAt32AndGrowsOnlyWhenNeeded) {
  UnitConversion::stringFast.reset();
  UnitConversion::RoundAndString(1.0f);
  ASSERT_NE(UnitConversion::stringFast, nullptr);
  EXPECT_EQ(UnitConversion::stringFast->Capacity(), 32);
  UnitConversion::CashUnit(1234.0f, true);  // "$" leaves no room for the writer's 32
  EXPECT_EQ(UnitConversion::stringFast->Capacity(), 64);
  UnitConversion::CashUnit(1234.0f, true);
  EXPECT_EQ(UnitConversion::stringFast->Capacity(), 64);
}

struct FromUnitCase {
  const char* unit;  // nullptr: no string at all
  float number;
  float expected;
  bool logsError;
};

const FromUnitCase kFromUnitCases[] = {
    {"K", 1.5f, 1500.0f, false},
    {"M", 2.0f, 2e6f, false},
    {"T", 1.0f, 1e12f, false},
    {"HH", 3.0f, 3.0f * 1e36f, false},
    {"", 7.0f, 7.0f, false},
    {"k", 7.0f, 7.0f, true},  // lower case is not a suffix
    {"KK", 7.0f, 7.0f, true},
    {"1.5K", 1.5f, 1.5f, true},  // no number is parsed out of the text
    {nullptr, 4.0f, 4.0f, true},
};

TEST(UnitConversionTest, ReturnNumberFromUnitMultipliesOrReports) {
  for (const FromUnitCase& c : kFromUnitCases) {
    SCOPED_TRACE(c.unit == nullptr ? "(null)" : c.unit);
    eng::Log::StartCapture();
    const float fromPointer = UnitConversion::ReturnNumberFromUnit(c.unit, c.number);
    EXPECT_EQ(fromPointer, c.expected);
    EXPECT_EQ(eng::Log::HasCaptured(eng::LogLevel::Error, "Unit string syntaxe don't correspond"), c.logsError);
    EXPECT_EQ(eng::Log::Captured().size(), c.logsError ? 1u : 0u);
    if (c.unit != nullptr) {
      EXPECT_EQ(UnitConversion::ReturnNumberFromUnit(std::string(c.unit), c.number), c.expected);
    }
    eng::Log::StopCapture();
  }
}

}  // namespace
