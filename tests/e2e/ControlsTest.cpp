// The controls of the whole game, in-process with real input at 60 and at 10 frames a second:
// a flick whose press and first move share a frame walks the avatar, the keyboard alone
// plays from the menu through the onboarding, a served table, the shop and the settings,
// and nothing moves the avatar behind the menu or under an open panel.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "RestaurantSession.h"
#include "flow/PanelNavigator.h"
#include "flow/StateMachineManager.h"
#include "flow/StateMachineRunner.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Canvas.h"
#include "settings/SettingsPanel.h"

namespace {

using eng::Key;

// Keys fed in the input step like a person at a keyboard: taps (down in one frame, up in
// the next), and steering held towards a floor point until the avatar is there.
class Keyboard : public eng::EngineSystem {
 public:
  eng::SystemOrder order() const override { return eng::SystemOrder::InputPlayers; }
  void Tap(Key key) { taps_.push_back(key); }
  bool busy() const { return !taps_.empty() || !releasing_.empty(); }
  // Steers towards `target` (world x, z) with W A S D while `from` reports the avatar's
  // position; the camera looks along +z, so W is +z and D is +x.
  void SteerTo(const glm::vec2& target) {
    target_ = target;
    steering_ = true;
  }
  void StopSteering() { steering_ = false; }
  // Closer than this (or than the avatar would coast) the keys let go, so it settles there.
  static constexpr float kNear = 0.15f;
  void Hold(Key key, bool down) { Set(key, down); }

  void OnInput() override {
    for (Key k : releasing_) eng::Input::FeedKey(k, false);
    releasing_.clear();
    for (Key k : taps_) {
      eng::Input::FeedKey(k, true);
      releasing_.push_back(k);
    }
    taps_.clear();
    glm::vec2 want(0.f);
    if (steering_ && Player::Instance()) {
      const glm::vec3 p = Player::Instance()->transform().position();
      const glm::vec2 to = target_ - glm::vec2(p.x, p.z);
      // Let go once the avatar would coast the rest of the way: its body's drag brakes it,
      // and a key reaches the body two frames after it is fed.
      const eng::Rigidbody* body = Player::Instance()->rb.Get();
      const float speed = body ? glm::length(body->velocity()) : 0.f;
      const float coast = body ? speed / std::max(body->drag, 0.1f) + speed * 2.f * eng::Time::deltaTime() : 0.f;
      if (glm::length(to) > std::max(kNear, coast)) want = glm::normalize(to);
    }
    if (!steering_ && !wasSteering_) return;
    wasSteering_ = steering_;
    // Eight directions: a key counts once the wish leans more than 22.5 degrees its way.
    constexpr float kLean = 0.38f;
    Set(Key::D, want.x > kLean);
    Set(Key::A, want.x < -kLean);
    Set(Key::W, want.y > kLean);
    Set(Key::S, want.y < -kLean);
  }

 private:
  void Set(Key key, bool down) {
    bool& h = held_[static_cast<size_t>(key)];
    if (h == down) return;
    h = down;
    eng::Input::FeedKey(key, down);
  }

  std::vector<Key> taps_;
  std::vector<Key> releasing_;
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  glm::vec2 target_{0.f};
  bool steering_ = false;
  bool wasSteering_ = false;
};

class Controls : public RestaurantSession, public ::testing::WithParamInterface<float> {
 protected:
  float dt() const { return GetParam(); }
  int FramesFor(float seconds) const { return static_cast<int>(seconds / dt() + 0.5f); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene(), dt(), false);
  }
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < FramesFor(seconds); ++i) {
      if (done()) return true;
      Run(1);
    }
    return done();
  }
  void TapKey(Key key) {
    keys_.Tap(key);
    RunUntil([this] { return !keys_.busy(); }, 1.f);
    Run(1);
  }
  float AvatarSpeed() { return glm::length(avatar().rb->velocity()); }
  // Walks there by the keys until the avatar is within `radius` and all but at rest; false
  // if it is not in `seconds`.
  bool WalkTo(const glm::vec2& target, float radius = 0.8f, float seconds = 15.f) {
    keys_.SteerTo(target);
    const bool there = RunUntil(
        [&] { return AvatarDistanceTo({target.x, 0.f, target.y}) < radius && AvatarSpeed() < 0.5f; }, seconds);
    keys_.StopSteering();
    Run(1);
    return there;
  }
  void Script(const std::string& events) {
    script_ = eng::InputScript::LoadText("{\"events\": [" + events + "]}", "controls.json");
    pluggedInput_->SetScript(&script_);
  }
  glm::vec2 AvatarXZ() {
    const glm::vec3 p = avatar().transform().position();
    return {p.x, p.z};
  }
  std::string State() {
    auto* machine = scene().FindObjectOfType<StateMachineManager>();
    const auto* runner = machine ? machine->Runner() : nullptr;
    return runner && runner->CurrentState() ? runner->CurrentState()->Name() : "";
  }
  bool Shown(const std::string& path) {
    eng::GameObject* o = scene().Find(path);
    auto* canvas = o ? o->GetComponent<eng::Canvas>() : nullptr;
    return canvas && canvas->enabled();
  }
  UIBehaviourBase* Panel(const std::string& path) { return scene().Find(path)->GetComponent<UIBehaviourBase>(); }
  // Presses Return through every text of the running onboarding sequence; the texts seen.
  std::vector<std::string> ReadOnboardingByKeys(bool second) {
    OnboardManager* onboard = OnboardManager::Instance();
    std::vector<std::string> seen;
    auto running = [&] { return second ? onboard->isInTuto2 : onboard->isInTuto1; };
    for (int guard = 0; running() && guard < 40; ++guard) {
      // Let the text type out, then go on.
      Run(FramesFor(1.2f));
      const std::string text = onboard->storyText->text;
      if (seen.empty() || seen.back() != text) seen.push_back(text);
      TapKey(Key::Return);
    }
    return seen;
  }

  Keyboard keys_;
  eng::InputScript script_;
};

// The first frame of a flick: down and already moving. Each case holds the finger for one
// second; the avatar walks unless the finger never moved.
TEST_P(Controls, AFlickWhosePressAndFirstMoveShareAFrameWalksTheAvatar) {
  struct Case {
    const char* name;
    int moveFrame;  // frames after the press; -1 never
    bool walks;
  };
  const Case cases[] = {{"press and move in one frame", 0, true}, {"move a frame later", 1, true}, {"press only", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartProcess();
    PlugInput();
    const int hold = FramesFor(1.f);
    Run(FramesFor(0.5f));  // the menu fades out
    std::string events = "{\"frame\": 2, \"type\": \"pointerDown\", \"frac\": [0.5, 0.3]}";
    if (c.moveFrame >= 0)
      events += ", {\"frame\": " + std::to_string(2 + c.moveFrame) + ", \"type\": \"pointerMove\", \"frac\": [0.5, 0.24]}";
    events += ", {\"frame\": " + std::to_string(2 + hold) + ", \"type\": \"pointerUp\"}";
    Script(events);
    const glm::vec2 start = AvatarXZ();
    Run(2 + hold + FramesFor(0.5f));
    const glm::vec2 moved = AvatarXZ() - start;
    if (c.walks) {
      EXPECT_GT(glm::length(moved), 2.f);
      EXPECT_LT(moved.y, -2.f) << "down the screen is towards the door";
    } else {
      EXPECT_LT(glm::length(moved), 0.05f);
    }
    EndProcess();
  }
}

// The avatar walks into the shop with the finger held; the panel opens and stops it there,
// and a new drag under the panel, towards the door's pay pad, moves nothing and pays nothing.
TEST_P(Controls, TheOpenShopStopsTheAvatarAndADragUnderItMovesNothing) {
  StartProcess();
  PlugInput();
  UpgradeManager& shop = *UpgradeManager::Instance();
  const glm::vec3 mat = shop.transform().position();
  PlaceAvatar(mat + glm::vec3(2.5f, 0.f, 2.5f));
  AddMoney(37.f);
  Run(FramesFor(0.5f));  // the menu fades out
  // A held drag down and to the left (60 pixels each way), straight over the shop's mat.
  const int hold = FramesFor(4.f);
  Script("{\"frame\": 2, \"type\": \"pointerDown\", \"frac\": [0.5, 0.3]}, "
         "{\"frame\": 3, \"type\": \"pointerMove\", \"frac\": [0.39, 0.2375]}, "
         "{\"frame\": " + std::to_string(3 + hold) + ", \"type\": \"pointerUp\"}");
  ASSERT_TRUE(RunUntil([&] { return Panel("ShopPanel")->isOpen(); }, 3.f)) << "the walk reaches the shop";
  const glm::vec2 opened = AvatarXZ();
  Run(FramesFor(2.f));
  EXPECT_LT(glm::distance(AvatarXZ(), opened), 1.2f) << "no further than its own coasting";
  EXPECT_LT(AvatarSpeed(), 0.05f) << "at rest with the finger still held";
  EXPECT_TRUE(script_.lastFrame() > pluggedInput_->frame()) << "the finger is still down";
  const glm::vec2 stopped = AvatarXZ();
  Run(FramesFor(2.f) + 2);

  // A fresh drag below the panel's card, towards the pay pad by the door (bottom right).
  Script("{\"frame\": 2, \"type\": \"drag\", \"frac\": [0.5, 0.12], \"toFrac\": [0.8, 0.04], \"frames\": " +
         std::to_string(FramesFor(3.f)) + "}");
  Run(FramesFor(3.5f));
  EXPECT_LT(glm::distance(AvatarXZ(), stopped), 0.05f);
  EXPECT_EQ(Money(), 37.f);
  EXPECT_TRUE(Panel("ShopPanel")->isOpen()) << "it closes only through its own controls";
}

TEST_P(Controls, TheKeyboardAlonePlaysFromTheMenuThroughServingTheShopAndTheSettings) {
  StartProcess(false);
  PlugInput(&keys_);
  Run(FramesFor(0.5f));
  ASSERT_EQ(State(), "Menu");

  // Steering keys do nothing behind the menu.
  const glm::vec2 home = AvatarXZ();
  keys_.Hold(Key::W, true);
  Run(FramesFor(1.f));
  keys_.Hold(Key::W, false);
  Run(1);
  EXPECT_LT(glm::distance(AvatarXZ(), home), 0.01f);

  // Return plays: the transition, then the onboarding, every text of it read by Return.
  TapKey(Key::Return);
  ASSERT_TRUE(RunUntil([&] { return State() == "InGame"; }, 2.f));
  OnboardManager* onboard = OnboardManager::Instance();
  ASSERT_TRUE(RunUntil([&] { return onboard->isInTuto1; }, 3.f));
  EXPECT_EQ(ReadOnboardingByKeys(false), onboard->integrationTuto1);
  ASSERT_FALSE(onboard->isInTuto1);

  // Serve the first table that orders: the plates from its dish's pad, then to the table.
  Table& table = *TableOf(*manager().areas.front());
  ASSERT_TRUE(RunUntil([&] { return table.waitingForServe; }, 40.f));
  const FoodPickerSlot* pad = PadFor(table.customerWantedFood.Get());
  ASSERT_NE(pad, nullptr);
  const glm::vec3 padAt = pad->transform().position();
  ASSERT_TRUE(WalkTo({padAt.x, padAt.z})) << "onto the pad (it hands out within 1.3)";
  ASSERT_TRUE(RunUntil([&] { return avatar().currentFoodInHandCount >= Seats(table); }, 5.f));
  const glm::vec3 serve = ServeSpot(table);
  ASSERT_TRUE(WalkTo({0.f, serve.z}));  // down the aisle, clear of the tables
  ASSERT_TRUE(WalkTo({serve.x, serve.z}));
  ASSERT_TRUE(RunUntil([&] { return !table.waitingForServe; }, 2.f)) << "served";

  // The second sequence, once the party has eaten, read by Return as well.
  ASSERT_TRUE(RunUntil([&] { return onboard->isInTuto2; }, manager().eatingTimeRange.y + 2.f)) << "after the meal";
  EXPECT_EQ(ReadOnboardingByKeys(true), onboard->integrationTuto2);

  // The shop: walk in, the keys steer nothing under it, Escape presses its close button.
  const glm::vec3 shop = UpgradeManager::Instance()->transform().position();
  ASSERT_TRUE(WalkTo({0.f, serve.z}));
  ASSERT_TRUE(WalkTo({0.f, shop.z + 1.5f}));
  keys_.SteerTo({shop.x, shop.z});
  ASSERT_TRUE(RunUntil([&] { return Panel("ShopPanel")->isOpen(); }, 10.f));
  keys_.StopSteering();
  Run(FramesFor(1.5f));  // coasting ends
  const glm::vec2 atShop = AvatarXZ();
  keys_.Hold(Key::S, true);
  Run(FramesFor(1.f));
  keys_.Hold(Key::S, false);
  EXPECT_LT(glm::distance(AvatarXZ(), atShop), 0.01f) << "S moves nothing while the shop is open";
  TapKey(Key::Escape);
  EXPECT_FALSE(Panel("ShopPanel")->isOpen());
  ASSERT_TRUE(RunUntil([&] { return !Shown("ShopPanel"); }, 1.f));

  // Escape in play opens the settings; Down moves to the sound button, Return mutes.
  ASSERT_FLOAT_EQ(eng::AudioSettings::GetVolume(), 1.f);
  TapKey(Key::Escape);
  ASSERT_TRUE(Panel("SettingsPanel")->isOpen());
  Run(FramesFor(0.3f));
  TapKey(Key::Down);
  ButtonHolding* sound = scene().Find("SettingsPanel/Card/Sound")->GetComponent<ButtonHolding>();
  EXPECT_EQ(PanelNavigator::Current()->focused(), sound);
  TapKey(Key::Return);
  EXPECT_FLOAT_EQ(eng::AudioSettings::GetVolume(), 0.f);
  EXPECT_EQ(eng::Prefs::Main().GetInt(SettingsPanel::kSoundKey, -1), 0);
  TapKey(Key::Escape);
  EXPECT_FALSE(Panel("SettingsPanel")->isOpen());
  EXPECT_TRUE(PanelNavigator::PlayHasControls());

  // Back in play the keys steer again.
  const glm::vec2 before = AvatarXZ();
  keys_.Hold(Key::W, true);
  Run(FramesFor(0.5f));
  keys_.Hold(Key::W, false);
  EXPECT_GT(AvatarXZ().y - before.y, 0.5f);
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Controls, ::testing::Values(1.f / 60.f, 0.1f),
                         [](const ::testing::TestParamInfo<float>& rate) {
                           return rate.param > 0.05f ? std::string("At10fps") : std::string("At60fps");
                         });

}  // namespace
