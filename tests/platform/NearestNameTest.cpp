// Suggestions for misspelt names: edit distance, how close a guess must be, and the hint text.
#include "platform/NearestName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EditDistance, CountsInsertionsDeletionsSubstitutionsAndSwapsIgnoringCase) {
  struct Case {
    const char* a;
    const char* b;
    int edits;
  } cases[] = {
      {"", "", 0},           {"", "abc", 3},         {"abc", "", 3},          {"count", "count", 0},
      {"cuont", "count", 1},  // neighbours swapped
      {"fontSise", "fontSize", 1}, {"onclick", "onClick", 0}, {"kitten", "sitting", 3},
      {"speed", "seed", 1},   {"abc", "xyz", 3},      {"abcd", "badc", 2},     {"ca", "abc", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::EditDistance(c.a, c.b), c.edits) << c.a << " / " << c.b;
    EXPECT_EQ(eng::EditDistance(c.b, c.a), c.edits) << "symmetric: " << c.b << " / " << c.a;
  }
}

TEST(NearestName, SuggestsOnlyALikelyMisspelling) {
  const std::vector<std::string> fields{"count", "speed", "mood", "onPoke", "onCount", "label"};
  struct Case {
    const char* word;
    const char* expected;
  } cases[] = {
      {"cuont", "count"},     // one swap in five letters
      {"sped", "speed"},      // one edit
      {"ONPOKE", "onPoke"},   // case alone is no edit
      {"onCont", "onCount"},
      {"xyz", ""},            // nothing near
      {"md", ""},             // short words allow one edit only: "mood" is two away
      {"colour", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::NearestName(c.word, fields), c.expected) << c.word;
  EXPECT_EQ(eng::NearestName("seed", {"speed", "seeds"}), "speed") << "ties go to the earlier candidate";
  EXPECT_EQ(eng::NearestName("anything", {}), "");
}

TEST(NameHint, AsksAboutTheNearestAndListsEveryName) {
  EXPECT_EQ(eng::NameHint("onClik", {"onClick", "onHold"}),
            " (did you mean \"onClick\"?); expected one of: onClick, onHold");
  EXPECT_EQ(eng::NameHint("zzz", {"onClick", "onHold"}), "; expected one of: onClick, onHold");
  EXPECT_EQ(eng::NameHint("zzz", {}), " (there are none)");
}

}  // namespace
