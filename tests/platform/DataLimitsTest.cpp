// Data files that are wrong in value rather than in shape: numbers out of range, enumerations
// written as numbers, nesting without end, repeated names and values that make no sense. Each
// must be a DataError naming the file and the JSON path, never a crash or a silent load.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/DataAsset.h"
#include "platform/DataError.h"
#include "platform/DataFile.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/Templates.h"
#include "platform/Time.h"

namespace {

// The values leave a gap on purpose for the tests: 4 is a valid number for DARK, while 2 lies
// between the names and must be refused.
enum class Shade { LIGHT = 1, DARK = 4 };

// The asset under test. Range belongs to the field described just before it, so steps is limited
// to 0 to 10 and price to nothing but what a float can hold.
class Knob : public eng::DataAsset {
 public:
  int steps = 0;
  float price = 0.f;
  static void Describe(eng::TypeBuilder<Knob>& t) {
    t.Field("steps", &Knob::steps).Range(0, 10).Field("price", &Knob::price);
  }
};

// A component whose fields cover the numeric types and limits under test, along with references
// and lists. Its default values satisfy its own validation hook, so a scene that sets a single
// field fails for that field alone.
class Gauge : public eng::Component {
 public:
  int count = 0;
  short small = 0;
  unsigned tally = 0;
  float speed = 0.f;
  Shade shade = Shade::LIGHT;
  int pool = 1;
  glm::vec2 range{0.f, 1.f};
  glm::quat turn{1, 0, 0, 0};
  std::vector<eng::Ref<eng::GameObject>> spots;
  std::vector<eng::Ref<eng::GameObject>> peers;
  eng::Ref<Gauge> partner;
  eng::Ref<Knob> knob;
  static void Describe(eng::TypeBuilder<Gauge>& t) {
    // Count and Range apply to the field just before them: pool accepts 0 to 100, and both
    // elements of range must lie within -50 to 50. Moving a field between such a pair would move
    // the limit to it.
    t.Field("count", &Gauge::count)
        .Field("small", &Gauge::small)
        .Field("tally", &Gauge::tally)
        .Field("speed", &Gauge::speed)
        .Field("shade", &Gauge::shade)
        .Field("pool", &Gauge::pool)
        .Count(100)
        .Field("range", &Gauge::range)
        .Range(-50, 50)
        .Field("turn", &Gauge::turn)
        .Field("spots", &Gauge::spots)
        .Field("peers", &Gauge::peers)
        .Field("partner", &Gauge::partner)
        .Field("knob", &Gauge::knob)
        .Validate([](const Gauge& g, const eng::DataCheck& check) {
          // Compares two elements that are each valid alone: [5, 1] passes the range limit, yet 5
          // > 1 is an error.
          if (g.range.x > g.range.y) check.Fail("range", "inverted range");
          // Works because the hook runs after references are resolved: a partner written as "." is
          // by then this very gauge. The first test skips a gauge without a partner.
          if (g.partner && g.partner.Get() == &g) check.Fail("partner", "a gauge cannot partner itself");
        });
  }
};

}  // namespace

template <>
const std::vector<std::pair<std::string, Shade>>& eng::EnumInfo<Shade>::Values() {
  // Static, since callers get a reference to it.
  static const std::vector<std::pair<std::string, Shade>> v{{"LIGHT", Shade::LIGHT}, {"DARK", Shade::DARK}};
  return v;
}

namespace {

// `depth` nested children, innermost empty.
std::string NestedChildren(int depth) {
  // A depth of 2 gives {"children": [{"children": [{}]}]}, so the result holds depth + 1 objects,
  // one inside the other.
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"children": [)";
  s += "{}";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

// Registers the types once, then starts each test from a reset process, an active empty scene and
// one valid asset, K. SceneError turns a failed load into its message, so the tests can go through
// tables of bad scenes without a try block of their own.
class DataLimits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    r.Asset<Knob>("Knob");
    r.Component<Gauge>("Gauge");
  }
  void SetUp() override {
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
    eng::AssetLibrary::LoadText(R"({"assets": [{"type": "Knob", "name": "K", "steps": 3}]})", "knobs.json");
  }
  void TearDown() override { scene.Clear(); }

  // The error of loading `text` as a scene, or "" when it loads.
  static std::string SceneError(eng::Scene& scene, const std::string& text, std::string* path) {
    try {
      eng::SceneLoader::LoadText(text, "content/scenes/bad.json", scene);
    } catch (const eng::DataError& e) {
      // The file name is checked here for each failing scene, which spares the tables a column for
      // it.
      EXPECT_EQ(e.file(), "content/scenes/bad.json");
      // Written on an error alone; after a successful load the caller's string keeps its old
      // value, so the message must be tested first.
      if (path) *path = e.jsonPath();
      return e.what();
    }
    return "";
  }

  eng::Scene scene;
};

// The text is a std::string, not a pointer, because many cases build theirs at run time with
// GaugeScene or NestedChildren.
struct BadCase {
  const char* name;
  std::string text;
  const char* path;  // the JSON path the error names
  const char* what;  // a fragment of its message
};

// Wraps a list of JSON fields in the smallest scene that holds a Gauge, on an object named G. A
// field given here therefore has its error at /objects/0/components/0/ plus its name.
std::string GaugeScene(const std::string& fields) {
  return R"({"objects": [{"name": "G", "components": [{"type": "Gauge", )" + fields + "}]}]}";
}

TEST_F(DataLimits, ValuesOutsideTheirRangeAreErrorsAtTheirPath) {
  const std::string g = "/objects/0/components/0/";
  // Several values sit one step past a limit, such as 2147483648 for an int. 18446744073709551615
  // is the largest 64-bit unsigned number and would turn into -1 if it were simply narrowed to
  // int. The last two cases are found by the validation hook, not by a field's own limits.
  const BadCase cases[] = {
      {"int written as 1e12", GaugeScene(R"("count": 1e12)"), "count", "expected an integer from -2147483648"},
      {"int past its type", GaugeScene(R"("count": 2147483648)"), "count", "to 2147483647"},
      {"int far past its type", GaugeScene(R"("count": 18446744073709551615)"), "count", "to 2147483647"},
      {"int with a fraction", GaugeScene(R"("count": 2.5)"), "count", "expected an integer"},
      {"short past its type", GaugeScene(R"("small": 40000)"), "small", "to 32767"},
      {"negative unsigned", GaugeScene(R"("tally": -1)"), "tally", "from 0 to 4294967295"},
      {"float past float range", GaugeScene(R"("speed": 1e308)"), "speed", "within float range"},
      {"enum number of no name", GaugeScene(R"("shade": 99)"), "shade", "or the number of one of them"},
      {"negative enum number", GaugeScene(R"("shade": -7)"), "shade", "or the number of one of them"},
      {"enum number between names", GaugeScene(R"("shade": 2)"), "shade", "got 2"},
      {"count past its ceiling", GaugeScene(R"("pool": 2147483647)"), "pool", "from 0 to 100"},
      {"negative count", GaugeScene(R"("pool": -3)"), "pool", "from 0 to 100"},
      {"list element out of bounds", GaugeScene(R"("range": [0, 1000])"), "range/1", "from -50 to 50"},
      {"zero quaternion", GaugeScene(R"("turn": {"x": 0, "y": 0, "z": 0, "w": 0})"), "turn", "non-zero length"},
      {"huge euler angle", GaugeScene(R"("turn": [1e30, 0, 0])"), "turn/0", "angle"},
      {"inverted range (validation hook)", GaugeScene(R"("range": [5, 1])"), "range", "inverted range"},
      {"self partner (hook sees references)", GaugeScene(R"("partner": ".")"), "partner", "partner itself"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path;
    const std::string msg = SceneError(scene, c.text, &path);
    // Fatal, because without a message the path and fragment checks below would mean nothing.
    ASSERT_FALSE(msg.empty()) << "loaded without an error";
    // For a vector the path goes down to the element, so the 1000 in [0, 1000] is reported at
    // range/1 and not at range.
    EXPECT_EQ(path, g + c.path) << msg;
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    // A scene refused by the validation hook must leave no objects either, although its references
    // had been resolved by then.
    EXPECT_EQ(scene.objectCount(), 0u);
  }
}

TEST_F(DataLimits, ValuesInsideTheirRangeLoad) {
  // Uses the limits themselves to show that they are inclusive: the lowest short, the highest
  // unsigned, 100 for pool, -50 and 50 for range. The float -3.4e38 lies just inside what a float
  // holds.
  ASSERT_EQ(SceneError(scene, GaugeScene(R"("small": -32768, "tally": 4294967295, "speed": -3.4e38,
      "shade": 4, "pool": 100, "range": [-50, 50], "count": 2e3, "knob": "K")"),
                       nullptr),
            "");
  const Gauge* g = scene.Find("G")->GetComponent<Gauge>();
  EXPECT_EQ(g->count, 2000) << "a whole number written with an exponent is an integer";
  EXPECT_EQ(g->small, -32768);
  EXPECT_EQ(g->tally, 4294967295u);
  EXPECT_EQ(g->shade, Shade::DARK) << "an enumeration may be written as the number of a name";
  EXPECT_EQ(g->pool, 100);
}

TEST_F(DataLimits, PosesOutsideTheWorldAreErrors) {
  // A value can fit a float and still be refused, as 1e30 is for a position. Limits also apply to
  // the result in the world: 1000 inside 1000 is a scale of 1000000, and a child at 100 under a
  // scale of 5000 ends up 500000 away. The path then names the child, where the limit is passed,
  // not the parent.
  const BadCase cases[] = {
      {"position past float range", R"({"objects": [{"position": [1e308, 0, 0]}]})", "/objects/0/position/0",
       "within float range"},
      {"position far off", R"({"objects": [{"position": [0, 0, 1e30]}]})", "/objects/0/position", "further than"},
      {"scale past float range", R"({"objects": [{"scale": -1e308}]})", "/objects/0/scale", "within float range"},
      {"scale far too large", R"({"objects": [{"scale": [1, 1e6, 1]}]})", "/objects/0/scale", "beyond"},
      {"scales that multiply past the limit",
       R"({"objects": [{"scale": 1000, "children": [{"scale": 1000, "children": [{"name": "X"}]}]}]})",
       "/objects/0/children/0/scale", "beyond"},
      {"a child placed far off by its parent's scale",
       R"({"objects": [{"scale": 5000, "children": [{"position": [100, 0, 0]}]}]})", "/objects/0/children/0/position",
       "further than"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path;
    const std::string msg = SceneError(scene, c.text, &path);
    ASSERT_FALSE(msg.empty()) << "loaded without an error";
    EXPECT_EQ(path, c.path) << msg;
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
  }
}

TEST_F(DataLimits, FileWideFaultsNameTheFile) {
  // The two nesting cases stop for different reasons. 100000 levels are too deep for the JSON
  // itself, while kMaxObjectDepth wrappers hold one object more than the limit and fail as
  // objects. The byte 0xff cannot occur in valid UTF-8.
  const BadCase cases[] = {
      {"number too large for a double", R"({"objects": [{"position": [1e999, 0, 0]}]})", "", "JSON"},
      {"children nested without end", R"({"objects": [)" + NestedChildren(100000) + "]}", "", "nested deeper than"},
      {"objects nested past the object limit", R"({"objects": [)" + NestedChildren(eng::kMaxObjectDepth) + "]}",
       "", "objects nested deeper than"},
      {"two roots of one name", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})", "/objects/2/name",
       "already named \"A\""},
      {"invalid UTF-8", "{\"objects\": [{\"name\": \"\xff\"}]}", "", "JSON"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path;
    const std::string msg = SceneError(scene, c.text, &path);
    ASSERT_FALSE(msg.empty()) << "loaded without an error";
    // An empty path means that the case makes no claim about it, so just the message is checked.
    if (std::string(c.path) != "") {
      EXPECT_EQ(path, c.path) << msg;
    }
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    EXPECT_EQ(scene.objectCount(), 0u);
  }
  // Nesting just inside the object limit still loads.
  std::string path;
  // Two wrappers fewer than the limit give kMaxObjectDepth - 1 nested objects, so the check must
  // not refuse them.
  EXPECT_EQ(SceneError(scene, R"({"objects": [)" + NestedChildren(eng::kMaxObjectDepth - 2) + "]}", &path), "");
}

TEST_F(DataLimits, TemplatesInsideTemplatesStopAtTheObjectLimit) {
  // T0 is an empty object; every Tn holds an instance of Tn-1, so building the last one nests
  // as deep as the chain is long.
  std::string text = R"([{"name": "T0"})";
  // Tn is n + 1 objects deep once built, so the end of the chain goes past the limit. The text
  // stays shallow, as each template holds one instance and no deeper nesting, so a check on the
  // file's own nesting would not catch it.
  const int chain = eng::kMaxObjectDepth + 5;
  for (int i = 1; i <= chain; ++i)
    text += R"(, {"name": "T)" + std::to_string(i) + R"(", "children": [{"template": "T)" + std::to_string(i - 1) +
            R"("}]})";
  text += "]";
  try {
    // The error must come while the templates load, before any scene uses one.
    eng::Templates::LoadText(text, "content/templates/chain.json");
    ADD_FAILURE() << "no error";
  } catch (const eng::DataError& e) {
    EXPECT_EQ(e.file(), "content/templates/chain.json");
    EXPECT_NE(std::string(e.what()).find("objects nested deeper than"), std::string::npos) << e.what();
  }
}

TEST_F(DataLimits, TemplatesOfTemplatesCannotMultiplyWithoutEnd) {
  // Each level holds ten copies of the one below: six levels would make 1111111 objects.
  std::string text = R"([{"name": "L0", "children": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})";
  // L0 has 11 objects, and a further level is one root plus ten copies of the level below: 111,
  // 1111, 11111, then 111111 for L4, the first that passes 100000 by itself. The nesting stays
  // shallow, so it takes a limit on the count to stop this.
  for (int i = 1; i <= 6; ++i) {
    text += R"(, {"name": "L)" + std::to_string(i) + R"(", "children": [)";
    // Puts a comma before each entry but the first, since JSON allows none at the end of a list.
    for (int k = 0; k < 10; ++k) text += std::string(k ? ", " : "") + R"({"template": "L)" + std::to_string(i - 1) + R"("})";
    text += "]}";
  }
  text += "]";
  try {
    eng::Templates::LoadText(text, "content/templates/levels.json");
    ADD_FAILURE() << "no error";
  } catch (const eng::DataError& e) {
    EXPECT_EQ(e.file(), "content/templates/levels.json");
    EXPECT_NE(std::string(e.what()).find("more than 100000 objects"), std::string::npos) << e.what();
  }
}

TEST_F(DataLimits, ATemplateInstanceListingAComponentTwiceIsAnError) {
  // The second listing would refill the list the first one's references resolve into.
  for (const char* existing : {"", R"(, "components": [{"type": "Gauge"}])"}) {
    SCOPED_TRACE(existing[0] ? "the template has the component" : "the node adds the component");
    // Both rounds define a template called Pair, so the first one has to go before the second is
    // loaded.
    eng::Templates::ResetForTests();
    eng::Templates::LoadText(std::string(R"({"name": "Pair", "children": [{"name": "A"}, {"name": "B"}])") +
                                 existing + "}",
                             "pair.json");
    std::string path;
    // The second list is longer than the first, so filling it again would need more room than the
    // first listing's references were set up for. The error is expected at the second entry's
    // type.
    const std::string msg = SceneError(scene, R"({"objects": [{"template": "Pair", "components": [
        {"type": "Gauge", "spots": ["A"]},
        {"type": "Gauge", "spots": ["A", "B", "A", "B", "A", "B", "A", "B"], "peers": ["A"]}]}]})",
                                       &path);
    EXPECT_EQ(path, "/objects/0/components/1/type") << msg;
    EXPECT_NE(msg.find("listed twice"), std::string::npos) << msg;
  }
  // A plain node may carry two components of one type: each is its own.
  EXPECT_EQ(SceneError(scene, R"({"objects": [{"name": "A", "components": [
      {"type": "Gauge", "spots": ["A"]}, {"type": "Gauge", "spots": ["A", "A", "A"]}]}]})", nullptr), "");
}

TEST_F(DataLimits, AssetValuesAreCheckedLikeComponentValues) {
  // For a field with a declared range the message gives that range, not the limits of int: 1e12 is
  // reported as outside 0 to 10. The 1e999 does not fit a double, so it fails in parsing and has
  // no path.
  const BadCase cases[] = {
      {"declared range", R"({"assets": [{"type": "Knob", "name": "A", "steps": 11}]})", "/assets/0/steps",
       "from 0 to 10"},
      {"integer of 1e12", R"({"assets": [{"type": "Knob", "name": "A", "steps": 1e12}]})", "/assets/0/steps",
       "from 0 to 10"},
      {"price past float range", R"({"assets": [{"type": "Knob", "name": "A", "price": -1e300}]})",
       "/assets/0/price", "within float range"},
      {"number too large for a double", R"({"assets": [{"type": "Knob", "name": "A", "price": 1e999}]})", "", "JSON"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      eng::AssetLibrary::LoadText(c.text, "content/assets/bad.json");
      ADD_FAILURE() << "no error";
    } catch (const eng::DataError& e) {
      EXPECT_EQ(e.file(), "content/assets/bad.json");
      EXPECT_EQ(e.jsonPath(), c.path) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
    // The asset in each case is named A, so one that stayed behind after an error would be found
    // here.
    EXPECT_EQ(eng::AssetLibrary::Find("A"), nullptr) << "nothing of a failed file stays loaded";
  }
}

TEST_F(DataLimits, OnlyRegularFilesOfModestSizeAreRead) {
  char dir[] = "/tmp/data_limits_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string fifo = std::string(dir) + "/scene.json";
  // Opening a FIFO to read blocks while nobody has it open for writing, so the file's type must be
  // known before an open that waits; otherwise this test would hang instead of fail.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The directory itself serves as the second path that exists but is no regular file.
  for (const std::string& path : {fifo, std::string(dir)}) {
    SCOPED_TRACE(path);
    try {
      eng::ReadTextFile(path);
      ADD_FAILURE() << "no error";
    } catch (const eng::DataError& e) {
      EXPECT_EQ(e.file(), path);
      EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
  }
  // A file past the size limit is refused before it is read (a sparse file: nothing is written).
  const std::string big = std::string(dir) + "/big.json";
  // truncate does not create files, so the failure confirms that the name is still free; fopen
  // then creates it empty.
  ASSERT_EQ(::truncate(big.c_str(), 0), -1);
  FILE* f = std::fopen(big.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // One byte past the limit, the smallest size that must be refused. Growing a file this way
  // leaves a hole, so the test needs no 16 MB of disk.
  ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(eng::kMaxDataFileBytes) + 1), 0);
  try {
    eng::ReadTextFile(big);
    ADD_FAILURE() << "no error";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 16 MB"), std::string::npos) << e.what();
  }
  ::unlink(big.c_str());
  ::unlink(fifo.c_str());
  ::rmdir(dir);
}

}  // namespace
