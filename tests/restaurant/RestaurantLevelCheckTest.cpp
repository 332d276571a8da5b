// The load-time check of restaurant levels: each brings exactly one of each of its managers;
// a decoration level needs none; a dangling reference in a level is an error of its file.
#include "restaurant/RestaurantLevelCheck.h"

#include "RestaurantTestSupport.h"
#include "flow/FlowTypes.h"
#include "platform/DataError.h"

namespace {

// A level template named `name` whose root holds a Level and the given children.
std::string LevelTemplate(const std::string& name, const std::string& children) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Level"}], "children": [)" + children + "]}";
}

const char* kManager = R"({"name": "Manager", "components": [{"type": "RestaurantManager", "customersPoolCount": 0,
    "updateNavMesh": false, "spawnLists": ["Manager"]}]})";
const char* kCounter = R"({"name": "Board", "components": [{"type": "FoodCounter"}]})";
const char* kPool = R"({"name": "Plates", "components": [{"type": "FoodPool", "poolcountPerFood": 1}]})";
const char* kWin = R"({"name": "Win", "components": [{"type": "RestaurantCompletion", "restaurant": "Manager"}]})";

class RestaurantLevelCheckTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    RegisterFlowTypes(eng::Registry::Get());
  }
  // Loads the template from `file` and a level asset naming it, then runs the check.
  void Load(const std::string& file, const std::string& templ, const std::string& name) {
    eng::Templates::LoadText(templ, file);
    eng::AssetLibrary::LoadText(R"({"assets": [{"type": "LevelData", "name": ")" + name + R"(Level", "levelPrefab": "@)" +
                                    name + R"("}]})",
                                file + ".assets");
    CheckRestaurantLevels();
  }
  // The error raised by loading and checking, or an empty one.
  static eng::DataError ErrorOf(const std::function<void()>& load) {
    try {
      load();
    } catch (const eng::DataError& e) {
      return e;
    }
    return eng::DataError("", "", "none");
  }
};

TEST_F(RestaurantLevelCheckTest, ACompleteRestaurantAndADecorationLevelPass) {
  EXPECT_NO_THROW(Load("LevelGood.json",
                       LevelTemplate("Good", std::string(kManager) + "," + kCounter + "," + kPool + "," + kWin), "Good"));
  EXPECT_NO_THROW(Load("LevelStreet.json", LevelTemplate("Street", R"({"name": "Tree"})"), "Street"));
}

TEST_F(RestaurantLevelCheckTest, MissingOrDoubledManagersNameTheFileAndPath) {
  const struct {
    const char* name;
    std::string children;
    const char* path;
    const char* says;
  } cases[] = {
      {"NoPool", std::string(kManager) + "," + kCounter + "," + kWin, "/", "has no FoodPool"},
      {"NoManager", std::string(kCounter) + "," + kPool + R"(, {"name": "Win", "components": [{"type": "RestaurantCompletion"}]})",
       "/", "has no RestaurantManager"},
      {"NoWin", std::string(kManager) + "," + kCounter + "," + kPool, "/", "has no RestaurantCompletion"},
      {"TwoBoards", std::string(kManager) + "," + kCounter + "," + kPool + "," + kWin + R"(, {"name": "Back", "children": [)" +
                        kCounter + "]}",
       "/children/4/children/0", "a second FoodCounter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string("Level") + c.name + ".json";
    const eng::DataError e = ErrorOf([&] { Load(file, LevelTemplate(c.name, c.children), c.name); });
    EXPECT_EQ(e.file(), file);
    EXPECT_EQ(e.jsonPath(), c.path);
    EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    eng::AssetLibrary::ResetForTests();  // the broken level stays out of the next case
  }
}

TEST_F(RestaurantLevelCheckTest, ADanglingReferenceInALevelIsAnErrorOfItsFile) {
  const std::string broken = LevelTemplate(
      "Dangling", std::string(kManager) + "," + kCounter + "," + kPool +
                      R"(, {"name": "Win", "components": [{"type": "RestaurantCompletion", "restaurant": "Kitchen/Manager"}]})");
  const eng::DataError e = ErrorOf([&] {
    eng::Templates::LoadText(broken, "LevelDangling.json");
    eng::Templates::BuildQueued();
  });
  EXPECT_EQ(e.file(), "LevelDangling.json");
  EXPECT_EQ(e.jsonPath(), "/children/3/components/0/restaurant");
}

}  // namespace
