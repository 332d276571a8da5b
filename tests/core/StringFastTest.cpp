// The reusable text buffer: the number writer, growth and the cached text.
#include "core/StringFast.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text buffer from three sides: what the float writer produces, how capacity grows, and
// when the cached string is rebuilt. The number table drives one test, and the others append to a
// buffer step by step, so each expected length or capacity depends on the calls before it.
struct NumberCase {
  float value;
  const char* text;
};

const NumberCase kNumberCases[] = {
    {5.0f, "5"},
    {2.5f, "2.5"},
    {0.5f, "0.5"},
    {0.05f, "0.05"},
    {12.3f, "12.3"},
    {100.0f, "100"},
    {1234567.8f, "1234568"},
    {-3.5f, "-3.5"},
    {0.0f, "0"},
    {-0.0f, "0"},
    {1.0f / 3.0f, "0.3333333"},  // seven significant digits
    {123456.7f, "123456.7"},
    {999999.94f, "999999.9"},
    {1000000.0f, "1000000"},
    {1e10f, "10000000000"},
    {1.5e-5f, "0.000015"},
    {1.4e-45f, "0.000000000000000000000000000000000000000000001401298"},  // smallest float
    {3.4028235e38f, "9223372036854775807"},  // beyond 64 bits: saturates
};

TEST(StringFastTest, NumberWriterFormats) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(c.text);
    // A new buffer for each row keeps texts apart, and a capacity of 4 makes the writer grow it
    // before the first digit.
    StringFast buffer(4);
    EXPECT_EQ(buffer.Append(c.value).ToString(), c.text);
  }
}

TEST(StringFastTest, AppendsChainAndClearRestarts) {
  StringFast buffer(32);
  EXPECT_EQ(buffer.ToString(), "");
  EXPECT_EQ(buffer.Append("$").Append(1.5f).Append("K").ToString(), "$1.5K");
  EXPECT_EQ(buffer.Clear().Append("é€😀").ToString(), "é€😀");
  EXPECT_EQ(buffer.Length(), 4);  // the emoji takes two 16-bit units
  EXPECT_EQ(buffer.Clear().Append("\xff").ToString(), "\xEF\xBF\xBD");  // malformed byte
}

TEST(StringFastTest, GrowsToTheLargerOfNeedAndDouble) {
  StringFast buffer(4);
  // Three units fit into four, so the capacity must not move.
  buffer.Append("abc");
  EXPECT_EQ(buffer.Capacity(), 4);
  buffer.Append("de");  // 5 > 4: max(4 + 2, 8)
  EXPECT_EQ(buffer.Capacity(), 8);
  buffer.Append(std::string(20, 'x'));  // 25 > 8: max(8 + 20, 16)
  EXPECT_EQ(buffer.Capacity(), 28);
  // The length is 25, and 25 + 32 = 57 exceeds 28, so the buffer grows although "1" needs a single
  // unit.
  buffer.Append(1.0f);  // the writer always asks for 32: max(28 + 32, 56)
  EXPECT_EQ(buffer.Capacity(), 60);
  EXPECT_EQ(buffer.ToString(), "abcde" + std::string(20, 'x') + "1");
  buffer.Clear();
  EXPECT_EQ(buffer.Capacity(), 60);  // storage stays

  // Doubling zero gives zero, so here growth rests on the other term: max(0 + 2, 0) = 2.
  StringFast empty(0);
  EXPECT_EQ(empty.Append("ab").ToString(), "ab");
  EXPECT_EQ(empty.Capacity(), 2);
}

TEST(StringFastTest, ToStringIsCachedUntilTheNextChange) {
  StringFast buffer(16);
  buffer.Append("12");
  const std::string& first = buffer.ToString();
  EXPECT_TRUE(buffer.IsStringGenerated());
  EXPECT_EQ(&buffer.ToString(), &first);
  const char* chars = first.data();
  buffer.ToString();
  EXPECT_EQ(first.data(), chars);  // not rebuilt

  // A real copy is needed because first refers to the buffer's own cached string, whose text
  // changes with later calls.
  const std::string copy = first;
  buffer.Append(3.0f);
  EXPECT_FALSE(buffer.IsStringGenerated());
  EXPECT_EQ(buffer.ToString(), "123");
  EXPECT_EQ(copy, "12");  // earlier copies keep their text
  // Clearing counts as a change too, so the cached "123" must not be returned afterwards.
  buffer.Clear();
  EXPECT_FALSE(buffer.IsStringGenerated());
  EXPECT_EQ(buffer.ToString(), "");
}

}  // namespace
