// Finding the line of a value in JSON text by its path: keys, indices, comments, strings that
// look like structure, escaped keys, and paths that stop partway.
#include "platform/JsonLocate.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Each value sits on its own line; line numbers are those of this text.
constexpr const char* kDoc = R"({
  "name": "Hall",  // a "comment" with [brackets] and {braces}
  /* "objects": "not this one" */
  "objects": [
    {"name": "A"},
    {
      "name": "tricky ] } , \" strings",
      "components": [
        {"type": "Probe",
         "count":
           3,
         "list": [1, [2, {"x": 4}], 5],
         "after": true}
      ]
    }
  ],
  "esc\u0061ped": 1,
  "last": null
}
)";

struct PathLine {
  const char* path;
  int line;
};

class JsonPathLineCase : public ::testing::TestWithParam<PathLine> {};

TEST_P(JsonPathLineCase, FindsTheLineOfTheValue) {
  EXPECT_EQ(eng::JsonPathLine(kDoc, GetParam().path), GetParam().line) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, JsonPathLineCase,
    ::testing::Values(PathLine{"", 0}, PathLine{"/name", 2}, PathLine{"/objects", 4}, PathLine{"/objects/0", 5},
                      PathLine{"/objects/0/name", 5}, PathLine{"/objects/1", 6}, PathLine{"/objects/1/name", 7},
                      PathLine{"/objects/1/components/0/type", 9},
                      // The value's line, not the key's.
                      PathLine{"/objects/1/components/0/count", 11},
                      // Nested arrays and objects before the wanted member are skipped whole.
                      PathLine{"/objects/1/components/0/after", 13}, PathLine{"/escaped", 17},
                      PathLine{"/last", 18},
                      // A missing step: the line of the deepest value found on the way.
                      PathLine{"/objects/1/components/0/speed", 9}, PathLine{"/objects/7/name", 4},
                      PathLine{"/objects/name", 4}, PathLine{"/name/deeper", 2},
                      // Not even the first step: no line.
                      PathLine{"/nothing", 0}, PathLine{"no-slash", 0}),
    [](const ::testing::TestParamInfo<PathLine>& c) {
      std::string name = c.param.path[0] ? std::string() : std::string("Root");
      for (const char* p = c.param.path[0] == '/' ? c.param.path + 1 : c.param.path; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(JsonPathLine, TextWithoutLineBreaksIsLineOne) {
  EXPECT_EQ(eng::JsonPathLine(R"([{"a": [0, 1]}, {"b": 2}])", "/1/b"), 1);
  EXPECT_EQ(eng::JsonPathLine("[1,\n2,\n3]", "/2"), 3);
}

}  // namespace
