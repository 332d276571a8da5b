// The whole game loaded in-process from the real content: a fixture that loads the default
// restaurant (or another scene) the way the executable does, steps it headless at 60 frames
// per second, and can end and start the "process" again on the same preference file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/App.h"
#include "app/GameContent.h"
#include "core/DataProvider.h"
#include "core/EventProvider.h"
#include "dev/DevConsole.h"
#include "flow/DevOptions.h"
#include "flow/StateTransitionManager.h"
#include "guidance/OnboardManager.h"
#include "platform/Analytics.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProcessReset.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/UiEventSystem.h"

// Taps queued by a test, fed to the input layer like a finger: down on one frame, up on
// the next. Positions are screen pixels, (0, 0) at the bottom-left.
class ScriptedTaps : public eng::EngineSystem {
 public:
  eng::SystemOrder order() const override { return eng::SystemOrder::InputPlayers; }
  void Queue(const glm::vec2& point) { queue_.push_back(point); }
  // No tap is waiting or under way.
  bool idle() const { return queue_.empty() && !down_; }
  void Clear() {
    queue_.clear();
    down_ = false;
  }

  void OnInput() override {
    if (down_) {
      eng::Input::FeedFinger(id_, eng::TouchPhase::Ended, queue_.front().x, queue_.front().y);
      queue_.pop_front();
      down_ = false;
      return;
    }
    if (queue_.empty()) return;
    id_ = nextId_++;
    eng::Input::FeedFinger(id_, eng::TouchPhase::Began, queue_.front().x, queue_.front().y);
    down_ = true;
  }

 private:
  std::deque<glm::vec2> queue_;
  bool down_ = false;
  int64_t id_ = 0;
  int64_t nextId_ = 7700;
};

class GameSession : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    static const bool registered = [] {
      RegisterAllTypes();
      return true;
    }();
    (void)registered;
    dir_ = std::filesystem::temp_directory_path() /
           ("restaurant-session-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    prefsPath_ = (dir_ / "prefs.json").string();
  }

  void TearDown() override {
    EndProcess();
    std::filesystem::remove_all(dir_);
  }

  // Starts the "process": clean process-wide state, the preference file of this test (kept
  // between starts), the content and the scene. `pastIntro` stores both onboarding
  // sequences as done and puts the game in play, as for a returning player.
  void StartProcess(bool pastIntro = true, const std::string& scene = "") {
    EndProcess();
    ResetProcessState();
    eng::Prefs::Main().OpenFile(prefsPath_);
    eng::Analytics::Open(eng::AnalyticsPathBeside(prefsPath_));
    if (pastIntro) {
      eng::Prefs::Main().SetInt(OnboardManager::kTuto1Key, 1);
      eng::Prefs::Main().SetInt(OnboardManager::kTuto2Key, 1);
    }
    eng::Camera::SetScreenSize(540, 960);
    const std::string content = FindContentDir();
    LoadGameData(content);
    LoadScene(scene.empty() ? content + "/scenes/restaurant.json" : scene, scene_);
    loaded_ = true;
    Step();
    if (pastIntro) {
      if (auto* flow = scene_.FindObjectOfType<StateTransitionManager>())
        flow->SetState(StateTransitionManager::States::InGame);
      Step();
    }
  }

  // Ends the "process" the way quitting does: progress flushed, the scene unloaded, the
  // systems of PlugInput out of the engine.
  void EndProcess() {
    if (!loaded_) return;
    eng::Prefs::Main().FlushNow();
    eng::Analytics::Flush();
    eng::Engine::UnloadScene(scene_);
    for (eng::EngineSystem* system : plugged_) eng::Engine::RemoveSystem(system);
    plugged_.clear();
    pluggedInput_.reset();
    pluggedUi_.reset();
    taps_.Clear();
    loaded_ = false;
  }

  // Plays with input from now until the process ends, in the executable's order: the input
  // step, then `player` (an input-step system such as the built-in player; may be null),
  // then the taps of Tap(), then the UI's pointer events.
  void PlugInput(eng::EngineSystem* player = nullptr) {
    if (!pluggedInput_) pluggedInput_ = std::make_unique<eng::InputSystem>();
    if (!pluggedUi_) pluggedUi_ = std::make_unique<eng::UiEventSystem>();
    for (eng::EngineSystem* system : {static_cast<eng::EngineSystem*>(pluggedInput_.get()), player,
                                      static_cast<eng::EngineSystem*>(&taps_),
                                      static_cast<eng::EngineSystem*>(pluggedUi_.get())}) {
      if (!system) continue;
      eng::Engine::AddSystem(system);
      plugged_.push_back(system);
    }
  }
  // Taps the screen point (pixels, origin bottom-left) once the taps queued before it are
  // done; needs PlugInput. Steps until the tap is over.
  void Tap(const glm::vec2& point) {
    taps_.Queue(point);
    StepUntil([this] { return taps_.idle(); }, 1.f);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene_, kFrame, false);
  }
  // Steps until `done` holds or `seconds` of game time pass; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  eng::Scene& scene() { return scene_; }

  static void ResetProcessState() { eng::ProcessReset::Run(7); }

  std::filesystem::path dir_;
  std::string prefsPath_;
  eng::Scene scene_{"main"};
  bool loaded_ = false;
  // The systems of PlugInput, made on demand and dropped when the process ends.
  std::unique_ptr<eng::InputSystem> pluggedInput_;
  std::unique_ptr<eng::UiEventSystem> pluggedUi_;
  ScriptedTaps taps_;
  std::vector<eng::EngineSystem*> plugged_;
};
