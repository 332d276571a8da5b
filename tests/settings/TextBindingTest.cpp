// Labels bound to observable values and to preference-store keys.
#include <string>

#include "SettingsTestSupport.h"
#include "core/DataBank.h"
#include "platform/SceneLoader.h"
#include "platform/TextLabel.h"
#include "settings/LinkLabelWithDataBank.h"
#include "settings/LinkLabelWithPreference.h"

namespace {

// Checks that a label's text follows its source, either a preference key that the link reads for
// itself or an observable value that announces its changes. Tests built in code call Bind for an
// inactive object, fill in the link's public fields, then activate it and compare the label's
// text. The last test gets the same wiring from JSON instead. Preferences, assets and event
// handlers are reached through static calls, so the tests lean on the fixture's process reset to
// start without each other's leftovers.
class TextBindingTest : public SettingsTest {
 protected:
  // An object with its authored label; T is added inactive so its fields are set before creation.
  template <class T>
  T* Bind(eng::TextLabel** label) {
    eng::GameObject* o = scene.CreateObject("Label");
    o->SetActive(false);
    *label = o->AddComponent<eng::TextLabel>();
    (*label)->SetText("authored");
    // The link comes back on a still inactive object, so the caller has to activate it after
    // setting the fields.
    return o->AddComponent<T>();
  }
};

TEST_F(TextBindingTest, PreferenceLabelFramesTheStoredValue) {
  using Type = LinkLabelWithPreference::Type;
  struct Case {
    Type type;
    bool stored;
    const char *before, *after, *text;
  };
  // Rows without a stored value pin the fallbacks: a missing int gives "Level " + 0 + "" = "Level
  // 0", a missing string gives "[" + "" + "]" = "[]". Type 7 matches no enumerator, so the label
  // must keep "authored" with neither "x" nor "y" around it.
  const Case cases[] = {
      {Type::Int, false, "Level ", "", "Level 0"},     {Type::Int, true, "Lv", "!", "Lv7!"},
      {Type::Float, false, "", " m", "0 m"},           {Type::Float, true, "", "", "2.5"},
      {Type::String, false, "[", "]", "[]"},           {Type::String, true, "", "", "chef"},
      {static_cast<Type>(7), true, "x", "y", "authored"},
  };
  for (const Case& c : cases) {
    // Every row uses the same key, so each needs a new store; otherwise the 7 stored by the second
    // row would still be there when the third expects "0 m".
    eng::Prefs::Main().OpenInMemory();
    if (c.stored) {
      if (c.type == Type::Float)
        eng::Prefs::Main().SetFloat("key", 2.5f);
      else if (c.type == Type::String)
        eng::Prefs::Main().SetString("key", "chef");
      else
        eng::Prefs::Main().SetInt("key", 7);
    }
    eng::TextLabel* label = nullptr;
    auto* link = Bind<LinkLabelWithPreference>(&label);
    link->type = c.type;
    link->before = c.before;
    link->after = c.after;
    link->preferenceName = "key";
    link->gameObject().SetActive(true);
    EXPECT_EQ(label->GetText(), c.text) << static_cast<int>(c.type) << " stored " << c.stored;
  }
}

TEST_F(TextBindingTest, PreferenceLabelRefreshesOnEnableOrEveryFrame) {
  for (const bool everyFrame : {false, true}) {
    // Puts back 1, because the first pass leaves 2 in the store.
    eng::Prefs::Main().SetInt("Level", 1);
    eng::TextLabel* label = nullptr;
    auto* link = Bind<LinkLabelWithPreference>(&label);
    link->preferenceName = "Level";
    link->updateInUpdate = everyFrame;
    link->gameObject().SetActive(true);
    EXPECT_EQ(label->GetText(), "1");
    eng::Prefs::Main().SetInt("Level", 2);
    Step();
    EXPECT_EQ(label->GetText(), everyFrame ? "2" : "1");
    // No frame runs between these calls, so in the pass without per-frame updates the change from
    // "1" to "2" can come only from re-enabling.
    link->SetEnabled(false);
    link->SetEnabled(true);
    EXPECT_EQ(label->GetText(), "2");
  }
}

TEST_F(TextBindingTest, DataBankLabelShowsTheBareValueOnEachChange) {
  auto* coins = eng::AssetLibrary::Create<IntData>("Coins");
  auto* speed = eng::AssetLibrary::Create<FloatData>("Speed");
  auto* title = eng::AssetLibrary::Create<StringData>("Title");
  coins->OnEnable();
  speed->OnEnable();
  title->OnEnable();
  eng::TextLabel* label = nullptr;
  auto* link = Bind<LinkLabelWithDataBank>(&label);
  link->intData = coins;
  link->floatData = speed;
  link->stringData = title;
  // Set so that the checks below can show they are left out: the label reads "100", not "before
  // 100 after".
  link->before = "before ";
  link->after = " after";
  link->gameObject().SetActive(true);
  EXPECT_EQ(label->GetText(), "authored") << "nothing is written until a value changes";

  coins->SetValue(100);
  EXPECT_EQ(label->GetText(), "100");
  // The text would read "100" with or without a second write, so the label's version is compared
  // instead.
  const unsigned version = label->version();
  coins->SetValue(100);
  EXPECT_EQ(label->version(), version) << "the same value again is no change";
  speed->SetValue(2.5f);
  EXPECT_EQ(label->GetText(), "2.5");
  title->SetValue("Open");
  EXPECT_EQ(label->GetText(), "Open");
}

TEST_F(TextBindingTest, DataBankLabelListensOnlyToBoundValuesAndLeavesWithItsObject) {
  auto* coins = eng::AssetLibrary::Create<IntData>("Coins");
  auto* speed = eng::AssetLibrary::Create<FloatData>("Speed");
  eng::TextLabel* label = nullptr;
  auto* link = Bind<LinkLabelWithDataBank>(&label);
  link->intData = coins;
  link->gameObject().SetActive(true);
  // This value was not assigned to the link, whose float and string fields stay unset.
  speed->SetValue(3.f);
  EXPECT_EQ(label->GetText(), "authored");
  // The event name carries the asset's name, "Coins", and the one handler is this link's.
  EXPECT_EQ(EventProvider::HandlerCount<int>("OnCoinsChange"), 1u);
  // Destroys the object, so label and link must not be used from here on.
  scene.Clear();
  EXPECT_EQ(EventProvider::HandlerCount<int>("OnCoinsChange"), 0u);
  coins->SetValue(5);  // must not reach the destroyed label
}

// "type" is the component key of a scene node, so these labels keep their default Type in data.
TEST_F(TextBindingTest, SceneFilesNameTheBindings) {
  // Stored before the scene loads, since no frame is stepped before the label is expected to read
  // "Level 4".
  eng::Prefs::Main().SetInt("CurrentLevelID", 4);
  eng::AssetLibrary::LoadText(R"({"assets": [{"type": "IntData", "name": "Coins", "m_editorValue": 0}]})",
                              "values.json");
  eng::SceneLoader::LoadText(R"({"name": "t", "objects": [
      {"name": "Level", "components": [{"type": "TextLabel"}, {"type": "LinkLabelWithPreference",
        "before": "Level ", "preferenceName": "CurrentLevelID", "after": "", "updateInUpdate": true}]},
      {"name": "Coins", "components": [{"type": "TextLabel"}, {"type": "LinkLabelWithDataBank",
        "before": "", "intData": "Coins", "after": ""}]}]})",
                             "labels.json", scene);
  EXPECT_EQ(scene.Find("Level")->GetComponent<eng::TextLabel>()->GetText(), "Level 4");
  // "Coins" names both an asset and a scene object; the asset is changed here and the object's
  // label is read below.
  eng::AssetLibrary::Find<IntData>("Coins")->SetValue(12);
  EXPECT_EQ(scene.Find("Coins")->GetComponent<eng::TextLabel>()->GetText(), "12");
}

}  // namespace
