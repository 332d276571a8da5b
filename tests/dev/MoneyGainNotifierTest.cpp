// The money gain notifier: amounts in the counter's whole units, opened, grown and closed by
// the quiet time, at 60 and at 10 frames a second.
#include "dev/MoneyGainNotifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataBank.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"

namespace {

class MoneyGainNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
    money = eng::AssetLibrary::Create<MoneyData>("Money");
    money->m_editorValue = 0.f;
    money->OnEnable();
    notifier = scene.CreateObject("Avatar")->AddComponent<MoneyGainNotifier>();
    notifier->moneyData = money;
    notifier->gatherSeconds = 0.9f;
    notifier->onGain.AddListener([this](float a) { heard.push_back("gain " + std::to_string(static_cast<int>(a))); });
    notifier->onGrow.AddListener([this](float a) { heard.push_back("grow " + std::to_string(static_cast<int>(a))); });
  }
  void TearDown() override {
    scene.Clear();
    eng::Scene::SetActive(nullptr);
    eng::ProcessReset::Run();
  }
  void Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene, dt, false);
  }
  void Add(float amount) { money->SetValue(money->Value() + amount); }

  eng::Scene scene;
  MoneyData* money = nullptr;
  MoneyGainNotifier* notifier = nullptr;
  std::vector<std::string> heard;
};

TEST_F(MoneyGainNotifierTest, ABurstOfHalvesCountsUpInTheCountersWholeUnits) {
  for (const float dt : {1.f / 60.f, 0.1f}) {
    heard.clear();
    money->SetValue(100.5f);
    Step(1, dt);  // the starting point (or the last frame of the previous round)
    Step(static_cast<int>(1.f / dt), dt);
    heard.clear();
    // Eight notes of 12.5, one every other frame: the counter goes 100, 113, 125, 138, ... 200.
    for (int note = 0; note < 8; ++note) {
      Add(12.5f);
      Step(2, dt);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"gain 13", "grow 25", "grow 38", "grow 50", "grow 63", "grow 75",
                                               "grow 88", "grow 100"}))
        << "dt " << dt;
    money->SetValue(0.f);
  }
}

TEST_F(MoneyGainNotifierTest, QuietTimeClosesAnAmountAndTheNextRiseOpensANewOne) {
  for (const float dt : {1.f / 60.f, 0.1f}) {
    heard.clear();
    money->SetValue(0.f);
    Step(static_cast<int>(1.f / dt), dt);
    Add(10.f);
    Step(1, dt);
    Step(static_cast<int>(0.5f / dt), dt);
    Add(5.f);  // within the quiet time: the same amount
    Step(1, dt);
    Step(static_cast<int>(1.f / dt), dt);
    Add(7.f);  // after it: a new one
    Step(1, dt);
    EXPECT_EQ(heard, (std::vector<std::string>{"gain 10", "grow 15", "gain 7"})) << "dt " << dt;
  }
}

TEST_F(MoneyGainNotifierTest, FallsAndTheLoadedBalanceAnnounceNothingAndFractionsWaitForAWholeUnit) {
  money->SetValue(250.f);  // the stored balance, seen on the first frame
  Step(1, 1.f / 60.f);
  money->SetValue(50.f);  // a payment
  Step(1, 1.f / 60.f);
  Add(0.4f);  // 50.4: the counter still reads 50
  Step(1, 1.f / 60.f);
  EXPECT_TRUE(heard.empty());
  Add(0.7f);  // 51.1
  Step(1, 1.f / 60.f);
  EXPECT_EQ(heard, (std::vector<std::string>{"gain 1"}));
}

}  // namespace
