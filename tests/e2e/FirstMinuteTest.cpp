// A new player's first minute, in-process with real input: the menu, the tap that plays the
// transition into the game, the onboarding that holds the customers back, the gesture hint,
// the guide that points at the ordered dish's pad, and the settings that outlive a restart.
#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "GameSession.h"
#include "dev/AutoPlayer.h"
#include "flow/StateMachineManager.h"
#include "flow/StateMachineRunner.h"
#include "flow/TransitionScreenManager.h"
#include "flow/UIBehaviourBase.h"
#include "guidance/FirstLoopGuide.h"
#include "guidance/PointerTargetsRuntimeRef.h"
#include "guidance/TaskTracker.h"
#include "guidance/TutorialManager.h"
#include "platform/DataAsset.h"
#include "platform/TextLabel.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "restaurant/Customer.h"
#include "restaurant/FoodPickerSlot.h"
#include "restaurant/RestaurantManager.h"
#include "restaurant/Table.h"
#include "settings/SettingsPanel.h"

namespace {

class FirstMinute : public GameSession {
 protected:
  // The input and UI systems of the executable, feeding scripted taps.
  // With `autoplay`, the built-in player sits between the input and the UI, as in the game.
  void StartWithInput(bool pastIntro, bool autoplay = false) {
    RemoveInput();
    StartProcess(pastIntro);
    input_ = std::make_unique<eng::InputSystem>();
    ui_ = std::make_unique<eng::UiEventSystem>();
    eng::Engine::AddSystem(input_.get());
    if (autoplay) {
      autoplay_ = AutoPlayer::Install();
      eng::Engine::AddSystem(autoplay_);
    }
    eng::Engine::AddSystem(ui_.get());
  }
  void RemoveInput() {
    if (autoplay_) eng::Engine::RemoveSystem(autoplay_);
    autoplay_ = nullptr;
    if (input_) eng::Engine::RemoveSystem(input_.get());
    if (ui_) eng::Engine::RemoveSystem(ui_.get());
    input_.reset();
    ui_.reset();
  }
  void TearDown() override {
    RemoveInput();
    GameSession::TearDown();
  }

  // Taps the middle of a UI object on the next frame, then lets the tap finish.
  void TapObject(const std::string& path) {
    eng::GameObject* o = scene().Find(path);
    ASSERT_NE(o, nullptr) << path;
    eng::RectTransform* rect = o->GetComponent<eng::RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    rect->RefreshLayout();
    glm::vec3 c[4];
    rect->GetWorldCorners(c);
    const float x = 0.5f * (c[0].x + c[2].x), y = 0.5f * (c[0].y + c[2].y);
    script_ = eng::InputScript::LoadText("{\"events\": [{\"frame\": 0, \"type\": \"tap\", \"pos\": [" +
                                             std::to_string(x) + ", " + std::to_string(y) + "]}]}",
                                         "tap.json");
    input_->SetScript(&script_);
    Step(3);
  }

  std::string State() {
    auto* manager = scene().FindObjectOfType<StateMachineManager>();
    if (!manager || !manager->Runner() || !manager->Runner()->CurrentState()) return "";
    return manager->Runner()->CurrentState()->Name();
  }
  int ActiveCustomers() {
    int n = 0;
    if (auto* m = scene().FindObjectOfType<RestaurantManager>())
      for (const eng::Ref<Customer>& c : m->customersPrefabsList)
        if (c && c->gameObject().activeSelf()) ++n;
    return n;
  }
  OnboardManager* Onboard() { return scene().FindObjectOfType<OnboardManager>(); }
  bool CanvasShown(const std::string& path) {
    eng::GameObject* o = scene().Find(path);
    auto* canvas = o ? o->GetComponent<eng::Canvas>() : nullptr;
    return canvas && canvas->enabled();
  }

  std::unique_ptr<eng::InputSystem> input_;
  std::unique_ptr<eng::UiEventSystem> ui_;
  eng::EngineSystem* autoplay_ = nullptr;
  eng::InputScript script_;
};

TEST_F(FirstMinute, AFreshStartGoesFromTheMenuThroughTheTransitionIntoTheOnboarding) {
  StartWithInput(false);
  Step(60);
  EXPECT_EQ(State(), "Menu");
  EXPECT_TRUE(CanvasShown("MenuScreen"));
  EXPECT_FALSE(CanvasShown("HUD"));
  EXPECT_EQ(Onboard(), nullptr) << "the onboarding waits for play";
  EXPECT_EQ(ActiveCustomers(), 0) << "no arrivals behind the menu";

  // The tap covers the screen with the transition; the state changes at its midpoint.
  TapObject("MenuScreen/TapArea");
  eng::GameObject* screen = scene().Find("Transition/Screen");
  EXPECT_TRUE(CanvasShown("Transition") && screen->activeSelf());
  EXPECT_EQ(State(), "Menu");
  ASSERT_TRUE(StepUntil([&] { return State() == "InGame"; }, 1.f));
  EXPECT_TRUE(screen->activeSelf()) << "the screen uncovers the game after the change";
  ASSERT_TRUE(StepUntil([&] { return !screen->activeSelf(); }, 1.5f));
  EXPECT_TRUE(CanvasShown("HUD"));

  // The first sequence: its panel, the typing text, the gesture hint; no one comes in.
  OnboardManager* onboard = Onboard();
  ASSERT_NE(onboard, nullptr);
  EXPECT_TRUE(onboard->isInTuto1);
  EXPECT_TRUE(onboard->blockCustomersArrives);
  EXPECT_TRUE(CanvasShown("OnboardPanel"));
  const std::string first = onboard->integrationTuto1.at(0);
  ASSERT_TRUE(StepUntil([&] { return onboard->storyText->text == first; }, 2.f));
  EXPECT_EQ(TutorialManager::Instance()->gesturesText->text, "drag to move");
  Step(300);
  EXPECT_EQ(ActiveCustomers(), 0);

  // Tapping through every text ends it; customers come within 0.15 s.
  for (size_t i = 0; i < onboard->integrationTuto1.size() && onboard->isInTuto1; ++i) TapObject("OnboardPanel/TapArea");
  ASSERT_FALSE(onboard->isInTuto1);
  EXPECT_EQ(eng::Prefs::Main().GetInt(OnboardManager::kTuto1Key, 0), 1);
  int frames = 0;
  while (ActiveCustomers() == 0 && frames < 60) {
    Step();
    ++frames;
  }
  EXPECT_GT(ActiveCustomers(), 0);
  EXPECT_LE(frames * kFrame, 0.15f + kFrame);
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}

TEST_F(FirstMinute, TheGuidePointsAtThePadOfTheDishTheFirstTableOrdered) {
  StartWithInput(false);
  Step(30);
  TapObject("MenuScreen/TapArea");
  ASSERT_TRUE(StepUntil([&] { return Onboard() && Onboard()->isInTuto1; }, 2.f));
  while (Onboard()->isInTuto1) TapObject("OnboardPanel/TapArea");

  auto* guide = scene().FindObjectOfType<FirstLoopGuide>();
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(StepUntil([&] { return guide->step() == FirstLoopGuide::Step::Fetch; }, 30.f));
  Table* waiting = nullptr;
  std::vector<Table*> tables;
  scene().FindObjectsOfType(tables);
  for (Table* t : tables)
    if (t->waitingForServe) waiting = t;
  ASSERT_NE(waiting, nullptr);
  std::vector<FoodPickerSlot*> pads;
  scene().FindObjectsOfType(pads);
  const FoodPickerSlot* pad = nullptr;
  for (FoodPickerSlot* p : pads)
    if (p->myData.Get() == waiting->customerWantedFood.Get()) pad = p;
  ASSERT_NE(pad, nullptr);

  // Exactly one target is registered: the pad marker, standing on the ordered dish's pad.
  Step(2);
  auto* targets = eng::AssetLibrary::Find<PointerTargetsRuntimeRef>("PointerTargets");
  ASSERT_NE(targets, nullptr);
  ASSERT_EQ(targets->currentTargets.size(), 1u);
  const glm::vec3 at = targets->currentTargets[0]->transform().position();
  EXPECT_LT(glm::distance(at, pad->transform().position()), 1e-3f);
  auto* arrow = scene().FindObjectOfType<TaskTracker>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->activated);
}

// The built-in player taps through the menu and both onboarding sequences like a person,
// and the guide follows it through the whole first loop, in order, then never runs again.
TEST_F(FirstMinute, TheGuideLeadsThroughTheFirstLoopInOrderOnce) {
  StartWithInput(false, true);
  auto* guide = scene().FindObjectOfType<FirstLoopGuide>();
  ASSERT_NE(guide, nullptr);
  std::vector<FirstLoopGuide::Step> seen;
  auto record = [&] {
    if (seen.empty() || seen.back() != guide->step()) seen.push_back(guide->step());
    return guide->step() == FirstLoopGuide::Step::Done;
  };
  ASSERT_TRUE(StepUntil(record, 400.f)) << "the guide is still at step " << static_cast<int>(guide->step());
  // Going back from serving to fetching (hands emptied early) is allowed; every other step
  // comes after the one before it.
  using S = FirstLoopGuide::Step;
  const std::vector<S> order = {S::Waiting, S::Fetch, S::Serve, S::Collect, S::PayPad, S::Shop, S::Done};
  size_t at = 0;
  for (S s : seen) {
    while (at < order.size() && order[at] != s) ++at;
    if (s == S::Fetch && at >= order.size()) at = 1;
    ASSERT_LT(at, order.size()) << "step " << static_cast<int>(s) << " out of order";
  }
  EXPECT_EQ(seen.back(), S::Done);
  const OnboardManager* onboard = Onboard();
  ASSERT_NE(onboard, nullptr);
  EXPECT_TRUE(onboard->hasDoneTuto1);
  EXPECT_TRUE(onboard->hasDoneTuto2);
  EXPECT_EQ(eng::Prefs::Main().GetInt(FirstLoopGuide::kDoneKey, 0), 1);
  auto* targets = eng::AssetLibrary::Find<PointerTargetsRuntimeRef>("PointerTargets");
  ASSERT_NE(targets, nullptr);
  EXPECT_TRUE(targets->currentTargets.empty()) << "every marker is switched off at the end";

  EndProcess();
  StartWithInput(true);
  Step(10);
  EXPECT_EQ(scene().FindObjectOfType<FirstLoopGuide>()->step(), FirstLoopGuide::Step::Done);
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}

TEST_F(FirstMinute, MutedSoundStaysMutedAfterARestart) {
  StartWithInput(true);
  Step(30);
  TapObject("HUD/SettingsButton");
  ASSERT_TRUE(StepUntil([&] { return CanvasShown("SettingsPanel"); }, 1.f));
  Step(30);  // the fade-in
  EXPECT_FLOAT_EQ(eng::AudioSettings::GetVolume(), 1.f);
  TapObject("SettingsPanel/Card/Sound");
  EXPECT_FLOAT_EQ(eng::AudioSettings::GetVolume(), 0.f);
  EXPECT_EQ(eng::Prefs::Main().GetInt(SettingsPanel::kSoundKey, -1), 0);
  // The development buttons stay hidden in a normal start.
  EXPECT_FALSE(scene().Find("SettingsPanel/Card/DevRow")->activeSelf());
  TapObject("SettingsPanel/Card/Close");
  ASSERT_TRUE(StepUntil([&] { return !CanvasShown("SettingsPanel"); }, 1.f));

  EndProcess();
  StartWithInput(true);
  Step(5);
  EXPECT_FLOAT_EQ(eng::AudioSettings::GetVolume(), 0.f);
}

}  // namespace
