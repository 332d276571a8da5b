// The graphics-quality choice: names, the stored value and a bad one, and the settings row.
#include "settings/QualitySetting.h"

#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "platform/AuthoredEvent.h"
#include "platform/SceneLoader.h"
#include "platform/TextLabel.h"
#include "settings/QualityRow.h"

namespace {

// A button as data binds it: its click event names the row's operation.
class QualityClick : public eng::Component {
 public:
  eng::AuthoredEvent<> onClick;
  // The string is the key that scene text uses to fill the event, so it must match "onClick" in
  // the JSON below.
  static void Describe(eng::TypeBuilder<QualityClick>& t) { t.Field("onClick", &QualityClick::onClick); }
};

// QualitySetting works through static functions, so its state outlives a scene; the reset on both
// sides keeps a choice made in one test out of the next.
class QualitySettingTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    QualitySetting::ResetForTests();
  }
  void TearDown() override {
    QualitySetting::ResetForTests();
    SettingsTest::TearDown();
  }
};

TEST_F(QualitySettingTest, EveryChoiceSurvivesTheStoreAndARestart) {
  for (QualityChoice c : {QualityChoice::Auto, QualityChoice::Low, QualityChoice::Medium, QualityChoice::High}) {
    eng::Prefs& prefs = eng::Prefs::Main();
    QualitySetting::Store(prefs, c);
    // The store holds the choice by name, not by its enum number.
    EXPECT_EQ(prefs.GetString(QualitySetting::kKey), QualitySetting::Name(c));
    EXPECT_EQ(QualitySetting::Load(prefs), c) << QualitySetting::Name(c);
    EXPECT_EQ(QualitySetting::Parse(QualitySetting::Name(c)), c);
  }
}

TEST_F(QualitySettingTest, AMissingOrBadStoredValueIsAutoAndABadOneIsLogged) {
  eng::Prefs& prefs = eng::Prefs::Main();
  eng::Log::StartCapture();
  // A missing key is the normal first start and gives Auto silently; a value that is present but
  // unusable gives Auto with a warning.
  EXPECT_EQ(QualitySetting::Load(prefs), QualityChoice::Auto);
  EXPECT_TRUE(eng::Log::Captured().empty()) << "a first start is not an error";
  // Matching is exact: a capital letter or a trailing space is enough to make a value bad.
  for (const char* bad : {"ultra", "", "High", "low "}) {
    prefs.SetString(QualitySetting::kKey, bad);
    EXPECT_EQ(QualitySetting::Load(prefs), QualityChoice::Auto) << '"' << bad << '"';
  }
  // The number replaces the string under the same key. It must not be taken as an index into the
  // choices.
  prefs.SetInt(QualitySetting::kKey, 2);
  EXPECT_EQ(QualitySetting::Load(prefs), QualityChoice::Auto) << "a number where a name belongs";
  eng::Log::StopCapture();
  EXPECT_TRUE(eng::Log::HasCaptured(eng::LogLevel::Warning,
                                    "the stored graphics quality \"ultra\" is not auto, low, medium or high; using auto"));
  // Four strings and one number; the first read, with no key, adds nothing.
  EXPECT_EQ(eng::Log::Captured().size(), 5u) << "one line per bad value read";
}

TEST_F(QualitySettingTest, TheRowStepsThroughTheChoicesStoresAndAppliesEachPress) {
  // The scene text names this component, so it has to be registered before the load.
  eng::Registry::Get().Component<QualityClick>("QualityClick");
  eng::SceneLoader::LoadText(R"({"name": "s", "objects": [
      {"name": "Quality", "components": [{"type": "QualityRow", "label": "Quality/Label"}],
       "children": [{"name": "Label", "components": [{"type": "TextLabel", "text": "?"}]}]},
      {"name": "Button", "components": [{"type": "QualityClick",
        "onClick": [{"target": "Quality", "call": "QualityRow.NEXT_QUALITY"}]}]}]})",
                             "quality_scene.json", scene);
  std::vector<QualityChoice> heard;
  // Set after the scene is loaded, so the list holds only what the presses apply. The callback
  // refers to a local, and TearDown resets the setting once the test is over.
  QualitySetting::SetListener([&](QualityChoice c) { heard.push_back(c); });
  auto* label = scene.Find("Quality/Label")->GetComponent<eng::TextLabel>();
  EXPECT_EQ(label->text, "Quality auto") << "shown from the start";

  struct Press {
    const char* text;
    const char* stored;
    QualityChoice choice;
  };
  // From Auto the steps go down from High to Low and then round to Auto again, so four presses
  // visit each choice once.
  const std::vector<Press> presses = {{"Quality high", "high", QualityChoice::High},
                                      {"Quality medium", "medium", QualityChoice::Medium},
                                      {"Quality low", "low", QualityChoice::Low},
                                      {"Quality auto", "auto", QualityChoice::Auto}};
  for (const Press& p : presses) {
    // The press goes through the event bound by name in the scene text, not straight to the row's
    // method.
    scene.Find("Button")->GetComponent<QualityClick>()->onClick.Invoke();
    EXPECT_EQ(label->text, p.text);
    EXPECT_EQ(eng::Prefs::Main().GetString(QualitySetting::kKey), p.stored);
    EXPECT_EQ(QualitySetting::Current(), p.choice);
  }
  // Exactly one notification per press, in the order of the presses.
  EXPECT_EQ(heard, (std::vector<QualityChoice>{QualityChoice::High, QualityChoice::Medium, QualityChoice::Low,
                                                QualityChoice::Auto}));
}

TEST_F(QualitySettingTest, TheRowShowsTheChoiceInForceWhenItOpens) {
  // Chosen before the row exists, so the row has to ask for the current choice when it opens; no
  // press or later change would tell it.
  QualitySetting::SetCurrent(QualityChoice::Medium);
  eng::GameObject* o = scene.CreateObject("Row");
  // Kept inactive until the label is assigned, because the row writes its text when it is
  // activated.
  o->SetActive(false);
  auto* label = scene.CreateObject("Label", &o->transform())->AddComponent<eng::TextLabel>();
  o->AddComponent<QualityRow>()->label = label;
  o->SetActive(true);
  EXPECT_EQ(label->text, "Quality medium");
}

}  // namespace
