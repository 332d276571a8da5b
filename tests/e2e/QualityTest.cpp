// The graphics quality in the shipped game: the settings row by tap and by keys, and the
// render-scale follower and frame-rate display as the scene authors them.
#include <fstream>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "RestaurantSession.h"
#include "camera/DynamicResolution.h"
#include "camera/FpsDisplay.h"
#include "flow/ButtonHolding.h"
#include "flow/PanelNavigator.h"
#include "flow/UIBehaviourBase.h"
#include "platform/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "settings/QualitySetting.h"

namespace {

using eng::Key;

// Key taps fed in the input step: down in one frame, up in the next.
class KeyTaps : public eng::EngineSystem {
 public:
  eng::SystemOrder order() const override { return eng::SystemOrder::InputPlayers; }
  void Tap(Key key) { pending_ = key; }
  bool busy() const { return pending_ || down_; }
  void OnInput() override {
    if (down_) {
      eng::Input::FeedKey(*down_, false);
      down_.reset();
    } else if (pending_) {
      eng::Input::FeedKey(*pending_, true);
      down_ = pending_;
      pending_.reset();
    }
  }

 private:
  std::optional<Key> pending_, down_;
};

class QualityInGame : public RestaurantSession {
 protected:
  void TearDown() override {
    eng::Engine::RemoveSystem(&keys_);
    RestaurantSession::TearDown();
  }
  void TapKey(Key key) {
    keys_.Tap(key);
    StepUntil([this] { return !keys_.busy(); }, 1.f);
    Step();
  }
  std::string QualityText() {
    return scene().Find("SettingsPanel/Card/Quality/Label")->GetComponent<eng::TextLabel>()->GetText();
  }
  KeyTaps keys_;
};

TEST_F(QualityInGame, TheSettingsRowStepsTheQualityByTapAndByKeys) {
  StartProcess();
  PlugInput();
  eng::Engine::AddSystem(&keys_);
  Step(30);
  Tap(ScreenCentre(*scene().Find("HUD/SettingsButton")));
  auto* panel = scene().Find("SettingsPanel")->GetComponent<UIBehaviourBase>();
  ASSERT_TRUE(StepUntil([&] { return panel->isOpen(); }, 1.f));
  Step(30);  // the fade-in
  EXPECT_EQ(QualityText(), "Quality auto");

  eng::GameObject& row = *scene().Find("SettingsPanel/Card/Quality");
  Tap(ScreenCentre(row));
  EXPECT_EQ(QualityText(), "Quality high");
  EXPECT_EQ(eng::Prefs::Main().GetString(QualitySetting::kKey), "high");
  EXPECT_EQ(QualitySetting::Current(), QualityChoice::High);
  Step(60);  // the button's rest after a click

  // The keys walk the panel's focus order to the row: close, sound, haptics, quality.
  for (int i = 0; i < 3; ++i) TapKey(Key::Down);
  EXPECT_EQ(PanelNavigator::Current()->focused(), row.GetComponent<ButtonHolding>());
  TapKey(Key::Return);
  EXPECT_EQ(QualityText(), "Quality medium");
  EXPECT_EQ(eng::Prefs::Main().GetString(QualitySetting::kKey), "medium");
}

TEST_F(QualityInGame, TheSceneFollowsTheFrameTimeAndHidesTheFrameRateOutsideDevelopment) {
  StartProcess();
  PlugInput();
  Step(30);
  auto* scaler = scene().FindObjectOfType<DynamicResolution>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_TRUE(scaler->followFrameTime);
  EXPECT_FALSE(scaler->stepWithButtons) << "a tap is the player's, not the render scale's";
  EXPECT_NE(scaler->screenText.Get(), nullptr);
  eng::GameObject* display = scene().Find("Performance/Display");
  ASSERT_NE(display, nullptr);
  ASSERT_NE(display->GetComponent<FpsDisplay>(), nullptr);
  EXPECT_FALSE(display->activeSelf()) << "shown only in development mode";
  // Taps (the mouse's left button is "Fire1") leave the scale alone.
  for (int i = 0; i < 3; ++i) Tap(glm::vec2(270.f, 300.f));
  EXPECT_FLOAT_EQ(scaler->m_widthScale, 1.f);
}

class QualityRuns : public GameRunTest {};

TEST_F(QualityRuns, TheCommandLineSetsTheTierForOneRunAndABadStoredValueFallsBackToAuto) {
  const GameRun bad = RunGame("--headless --fresh --frames 1 --quality ultra");
  EXPECT_EQ(bad.status, 2) << bad.out;
  EXPECT_NE(bad.out.find("--quality expects low, medium, high or auto, got \"ultra\""), std::string::npos) << bad.out;

  const std::string broken = Write("broken.json", R"({"version": 1, "string": {"quality": "ultra"}})");
  const GameRun fallback = RunGame("--headless --frames 5 --prefs " + broken);
  EXPECT_EQ(fallback.status, 0) << fallback.out;
  EXPECT_NE(fallback.out.find("the stored graphics quality \"ultra\" is not auto, low, medium or high; using auto"),
            std::string::npos)
      << fallback.out;

  // --quality is for this run only: the saved choice stays.
  const std::string saved = Write("saved.json", R"({"version": 1, "string": {"quality": "medium"}})");
  const GameRun once = RunGame("--headless --frames 5 --quality low --prefs " + saved);
  EXPECT_EQ(once.status, 0) << once.out;
  std::ifstream in(saved);
  std::stringstream text;
  text << in.rdbuf();
  using JsonDocument = decltype(GameRun{}.stats);
  const JsonDocument doc = JsonDocument::parse(text.str(), nullptr, false);
  EXPECT_EQ(doc["string"]["quality"], "medium") << text.str();
}

}  // namespace
