// Scenes, templates and assets from JSON: fields, references, templates, authored events,
// and the errors that name the file and the JSON path.
#include <gtest/gtest.h>

#include "platform/DataAsset.h"
#include "platform/DataError.h"
#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/Templates.h"
#include "platform/Time.h"

namespace {

enum class Mood { CALM, ANGRY };

// An asset that can refer to another asset of its type by name, and that counts its OnEnable calls
// so a test can tell one call from two.
class Tuning : public eng::DataAsset {
 public:
  int level = 0;
  eng::Ref<Tuning> next;
  int enabledCount = 0;
  void OnEnable() override { ++enabledCount; }
  static void Describe(eng::TypeBuilder<Tuning>& t) { t.Field("level", &Tuning::level).Field("next", &Tuning::next); }
};

// Carries a field for each kind of value these tests load: numbers, an enumeration, a vector,
// text, references to objects, components, transforms and assets, a list and two authored events.
// The defaults of count, speed, mood and label differ from the values in the scene test, so a
// field the loader skipped would show.
class Probe : public eng::Component {
 public:
  int count = 3;
  float speed = 1.5f;
  Mood mood = Mood::CALM;
  glm::vec3 offset{0};
  std::string label;
  eng::Ref<eng::GameObject> buddy;
  eng::Ref<Probe> other;
  eng::Ref<eng::Transform> spot;
  std::vector<eng::Ref<Probe>> list;
  eng::Ref<Tuning> tuning;
  eng::AuthoredEvent<> onPoke;
  eng::AuthoredEvent<int> onCount;
  // Add and Bump both write here. Add contributes its argument and Bump a flat 100, so the total
  // tells which of them ran and on which probe.
  int received = 0;
  bool createdWithBuddy = false;

  // Records whether buddy was already resolved when the creation hook ran; testing the field later
  // could not show the order.
  void OnCreate() override { createdWithBuddy = static_cast<bool>(buddy); }
  void Add(int n) { received += n; }
  void Bump() { received += 100; }

  // The strings are the JSON keys and the operation names, used as "Probe.Add" in a call. Their
  // order matters too: UnknownNamesSuggestTheNearest compares the full list of field names, so a
  // field added or moved here changes that expected text.
  static void Describe(eng::TypeBuilder<Probe>& t) {
    t.Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("mood", &Probe::mood)
        .Field("offset", &Probe::offset)
        .Field("label", &Probe::label)
        .Field("buddy", &Probe::buddy)
        .Field("other", &Probe::other)
        .Field("spot", &Probe::spot)
        .Field("list", &Probe::list)
        .Field("tuning", &Probe::tuning)
        .Field("onPoke", &Probe::onPoke)
        .Field("onCount", &Probe::onCount)
        .Op("Add", &Probe::Add)
        .Op("Bump", &Probe::Bump);
  }
};

}  // namespace

// Stands outside the unnamed namespace because a specialization of an eng template cannot be
// declared inside it. The order of the pairs is the order in which the "bad enum" message lists
// the names.
template <>
const std::vector<std::pair<std::string, Mood>>& eng::EnumInfo<Mood>::Values() {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::vector<std::pair<std::string, Mood>> v{{"CALM", Mood::CALM}, {"ANGRY", Mood::ANGRY}};
  return v;
}

namespace {

class DataFiles : public ::testing::Test {
 protected:
  // The registry is one shared object, so the types are registered once for the suite. They have
  // to survive the reset in SetUp, since later tests still load Probe and Tuning.
  static void SetUpTestSuite() {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    r.Asset<Tuning>("Tuning");
    r.Component<Probe>("Probe");
  }
  void SetUp() override {
    // The reset comes before the scene and the assets are set, so that it clears what the previous
    // test left and not what this one needs.
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
    // Fast names Slow before Slow is defined, so loading has to cope with a forward reference.
    eng::AssetLibrary::LoadText(R"({"assets": [
        {"type": "Tuning", "name": "Fast", "level": 2, "next": "Slow"},
        {"type": "Tuning", "name": "Slow", "level": 1}]})",
                                "assets.json");
  }
  void TearDown() override { scene.Clear(); }
  eng::Scene scene;
};

TEST_F(DataFiles, AssetsReferToEachOtherAndAreEnabledOnce) {
  auto* fast = eng::AssetLibrary::Find<Tuning>("Fast");
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->level, 2);
  EXPECT_EQ(fast->next.Get(), eng::AssetLibrary::Find<Tuning>("Slow"));
  // Enabled once, although the file holds two assets and a link between them.
  EXPECT_EQ(fast->enabledCount, 1);
}

TEST_F(DataFiles, SceneFieldsAndReferencesResolveBeforeHooksRun) {
  // A points at B and B/C, which come later in the file, so its references can resolve only after
  // the objects exist. "." is the object that holds the component, and a path such as "B/C" walks
  // down from a root. An action without a target calls the component on its own object.
  eng::SceneLoader::LoadText(R"({"name": "t", "objects": [
      {"name": "A", "position": [1, 2, 3], "components": [
        {"type": "Probe", "count": 7, "speed": 2, "mood": "ANGRY", "offset": [0, 1, 0], "label": "hi",
         "buddy": "B/C", "other": "B/C", "spot": "B", "list": ["B/C", "."], "tuning": "Fast",
         "onPoke": [{"target": "B/C", "call": "Probe.Add", "arg": 5}, {"call": "Probe.Bump"}],
         "onCount": [{"target": "B/C", "call": "Probe.Add"}]}]},
      // comments are allowed
      {"name": "B", "children": [{"name": "C", "components": [{"type": "Probe"}]}]}]})",
                             "scene.json", scene);
  eng::GameObject* a = scene.Find("A");
  eng::GameObject* c = scene.Find("B/C");
  ASSERT_TRUE(a && c);
  auto* p = a->GetComponent<Probe>();
  auto* pc = c->GetComponent<Probe>();
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.f);
  EXPECT_EQ(p->mood, Mood::ANGRY);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(p->buddy.Get(), c);
  EXPECT_EQ(p->other.Get(), pc);
  // The same kind of path yields what the field's type asks for: the object for buddy, its Probe
  // for other, its Transform for spot.
  EXPECT_EQ(p->spot.Get(), &scene.Find("B")->transform());
  ASSERT_EQ(p->list.size(), 2u);
  EXPECT_EQ(p->list[1].Get(), p);
  EXPECT_EQ(p->tuning->level, 2);
  EXPECT_TRUE(p->createdWithBuddy);
  p->onPoke.Invoke();
  // The first action calls Add(5) on C's probe; the second has no target, so Bump adds 100 to A's
  // own.
  EXPECT_EQ(pc->received, 5);
  EXPECT_EQ(p->received, 100);
  // The onCount action has no "arg", so Add receives the 40 passed here: 5 + 40 = 45.
  p->onCount.Invoke(40);
  EXPECT_EQ(pc->received, 45) << "an action without an authored argument receives the event's value";
}

TEST_F(DataFiles, TemplateCopiesRemapInsideReferencesAndKeepOutsideOnes) {
  // Inside a template, "Kid" is a path from the template's root and "~" is the root itself. Both
  // must lead into the copy after instantiation, while the asset Slow lies outside and stays
  // shared.
  eng::Templates::LoadText(R"({"name": "Pair", "components": [{"type": "Probe", "other": "Kid", "tuning": "Slow",
      "onPoke": [{"target": "Kid", "call": "Probe.Add", "arg": 1}]}],
      "children": [{"name": "Kid", "components": [{"type": "Probe", "buddy": "~"}]}]})",
                           "pair.json");
  eng::GameObject* t = eng::Templates::Find("Pair");
  ASSERT_NE(t, nullptr);
  // glm::quat takes w first, so this is the identity rotation.
  eng::GameObject* copy = eng::Instantiate(*t, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* p = copy->GetComponent<Probe>();
  auto* kid = copy->transform().Find("Kid")->gameObject().GetComponent<Probe>();
  EXPECT_EQ(p->other.Get(), kid);
  EXPECT_EQ(kid->buddy.Get(), copy);
  EXPECT_EQ(p->tuning.Get(), eng::AssetLibrary::Find<Tuning>("Slow"));
  EXPECT_EQ(copy->transform().position(), glm::vec3(5, 0, 0));
  p->onPoke.Invoke();
  EXPECT_EQ(kid->received, 1);
  // The action's target was remapped as well: had it still pointed into the template, the
  // template's side would have received the call.
  EXPECT_EQ(t->GetComponent<Probe>()->received, 0) << "the template itself is untouched";
  EXPECT_TRUE(kid->createdWithBuddy) << "creation hooks see the remapped references";

  // The node's name replaces the template's, and its Probe entry writes into the copied Probe
  // instead of adding a second one. Fields it does not mention, such as other, keep their remapped
  // values.
  eng::SceneLoader::LoadText(R"({"objects": [{"template": "Pair", "name": "P2",
      "components": [{"type": "Probe", "count": 9}]}]})",
                             "s.json", scene);
  auto* p2 = scene.Find("P2")->GetComponent<Probe>();
  EXPECT_EQ(p2->count, 9) << "a node's component overrides the copy's fields";
  EXPECT_EQ(p2->other.Get(), scene.Find("P2/Kid")->GetComponent<Probe>());
}

TEST_F(DataFiles, ADisabledComponentIsCopiedDisabledAndWakesWhenEnabled) {
  eng::Templates::LoadText(R"({"name": "Sleeper", "components": [{"type": "Probe", "enabled": false, "count": 4}]})",
                           "sleeper.json");
  // The copy must keep both the disabled state and the count of 4, which shows that a disabled
  // component's fields are still loaded and copied.
  eng::GameObject* copy = eng::Instantiate(*eng::Templates::Find("Sleeper"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* p = copy->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->enabled());
  EXPECT_EQ(p->count, 4);
  p->SetEnabled(true);
  EXPECT_TRUE(p->enabled());
}

// One broken scene and the error it must give. The path has to match exactly, while the message
// needs to contain just the fragment.
struct BadCase {
  const char* name;
  const char* text;
  const char* path;   // expected JSON path in the message
  const char* what;   // expected fragment of the message
};

TEST_F(DataFiles, BrokenScenesNameTheFileAndPathAndLeaveNothingLoaded) {
  const BadCase cases[] = {
      {"syntax", "{\"objects\": [\n {\"name\": \"A\",,}]}", "", ":2:"},
      {"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
       "unknown component type \"Nope\""},
      {"unknown field", R"({"objects": [{"components": [{"type": "Probe", "cuont": 1}]}]})",
       "/objects/0/components/0/cuont", "unknown field \"cuont\""},
      {"wrong value type", R"({"objects": [{"components": [{"type": "Probe", "count": "three"}]}]})",
       "/objects/0/components/0/count", "expected an integer, got a string"},
      {"dangling object", R"({"objects": [{"components": [{"type": "Probe", "buddy": "Ghost"}]}]})",
       "/objects/0/components/0/buddy", "no object at path \"Ghost\""},
      {"dangling asset", R"({"objects": [{"components": [{"type": "Probe", "tuning": "Medium"}]}]})",
       "/objects/0/components/0/tuning", "no data asset named \"Medium\""},
      {"bad enum", R"({"objects": [{"components": [{"type": "Probe", "mood": "SAD"}]}]})",
       "/objects/0/components/0/mood", "one of \"CALM\" \"ANGRY\""},
      {"unknown operation", R"({"objects": [{"components": [{"type": "Probe", "onPoke": [{"call": "Probe.Poke"}]}]}]})",
       "/objects/0/components/0/onPoke/0/call", "no operation \"Poke\""},
      {"argument to a no-argument op", R"({"objects": [{"components": [{"type": "Probe", "onPoke": [{"call": "Probe.Bump", "arg": 1}]}]}]})",
       "/objects/0/components/0/onPoke/0/arg", "takes no argument"},
      {"unknown node key", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae", "unknown key"},
      {"missing component", R"({"objects": [{"name": "X"}, {"components": [{"type": "Probe", "other": "X"}]}]})",
       "/objects/1/components/0/other", "has no Probe component"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      eng::SceneLoader::LoadText(c.text, "content/scenes/bad.json", scene);
      // Reached when loading did not throw, which is itself a failure.
      ADD_FAILURE() << "no error";
    } catch (const eng::DataError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("content/scenes/bad.json"), std::string::npos) << msg;
      EXPECT_EQ(e.jsonPath(), c.path) << msg;
      EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    }
    // The cases share one scene, so an object left by a failed load would show here and also spoil
    // the next case.
    EXPECT_EQ(scene.objectCount(), 0u);
  }
}

// Errors found after parsing name the line of the value at fault, as syntax errors do, in
// scene, template and asset files alike.
TEST_F(DataFiles, ValueErrorsNameTheLineOfTheValue) {
  // The expected text holds file, line and path together, because the message has to begin with
  // exactly that form.
  struct LineCase {
    const char* name;
    const char* kind;  // "scene", "template" or "asset"
    const char* text;
    const char* where;  // file:line: at path
  } cases[] = {
      {"wrong value type", "scene",
       "{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [{\"type\": \"Probe\",\n     \"count\": \"three\"}]}]}",
       "bad.json:4: at /objects/0/components/0/count"},
      {"value on the line after its key", "scene",
       "{\"objects\": [{\"components\": [{\"type\": \"Probe\", \"count\":\n\n 1.5}]}]}",
       "bad.json:3: at /objects/0/components/0/count"},
      {"unknown field after a comment", "scene",
       "// a comment with \"count\": 1 in it\n{\"objects\": [{\"components\": [\n{\"type\": \"Probe\",\n \"cuont\": 1}]}]}",
       "bad.json:4: at /objects/0/components/0/cuont"},
      {"reference resolved after the objects", "scene",
       "{\"objects\": [\n {\"name\": \"A\"},\n {\"name\": \"B\", \"components\": [\n  {\"type\": \"Probe\",\n   \"buddy\": \"Ghost\"}]}]}",
       "bad.json:5: at /objects/1/components/0/buddy"},
      {"second of two objects", "scene", "{\"objects\": [\n {\"layer\": 1},\n {\"layer\": 40}]}",
       "bad.json:3: at /objects/1/layer"},
      {"missing key names no line", "scene", "{\n \"name\": \"x\"\n}", "bad.json: at /objects"},
      {"template in a list", "template",
       "[{\"name\": \"T1\"},\n {\"name\": \"T2\",\n  \"components\": [{\"type\": \"Probe\", \"mood\": \"SAD\"}]}]",
       "bad.json:3: at /1/components/0/mood"},
      {"asset", "asset",
       "{\"assets\": [\n {\"type\": \"Tuning\", \"name\": \"Mid\",\n  \"level\": \"high\"}]}",
       "bad.json:3: at /assets/0/level"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The same check runs through three loaders, so an error must carry its position whichever
      // kind of file it comes from.
      const std::string kind = c.kind;
      if (kind == "scene") eng::SceneLoader::LoadText(c.text, "bad.json", scene);
      if (kind == "template") eng::Templates::LoadText(c.text, "bad.json");
      if (kind == "asset") eng::AssetLibrary::LoadText(c.text, "bad.json");
      ADD_FAILURE() << "no error";
    } catch (const eng::DataError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
    }
  }
}

// A misspelt name gets the nearest valid one and the list to choose from.
TEST_F(DataFiles, UnknownNamesSuggestTheNearest) {
  // The fragment includes the punctuation after the name, so it also pins down whether a
  // suggestion is given. "cuont" is close enough to "count" to get one, while "colour" resembles
  // no field and goes straight to the list.
  struct HintCase {
    const char* text;
    const char* fragment;
  } cases[] = {
      {R"({"objects": [{"components": [{"type": "Probe", "cuont": 1}]}]})",
       "unknown field \"cuont\" for type Probe (did you mean \"count\"?); expected one of: count, speed, mood, "
       "offset, label, buddy, other, spot, list, tuning, onPoke, onCount, type, enabled"},
      {R"({"objects": [{"components": [{"type": "Probe", "colour": 1}]}]})",
       "unknown field \"colour\" for type Probe; expected one of: count,"},
      {R"({"objects": [{"nmae": "A"}]})", "unknown key \"nmae\" (did you mean \"name\"?); expected one of: name, tag,"},
      {R"({"objects": [], "object": []})", "unknown key \"object\" (did you mean \"objects\"?)"},
      {R"({"objects": [{"components": [{"type": "Prbe"}]}]})", "unknown component type \"Prbe\" (did you mean \"Probe\"?)"},
  };
  for (const HintCase& c : cases) {
    try {
      eng::SceneLoader::LoadText(c.text, "bad.json", scene);
      ADD_FAILURE() << "no error: " << c.text;
    } catch (const eng::DataError& e) {
      // The fragment may stand anywhere, as the message opens with the file and path.
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

}  // namespace
