// The whole game loaded in-process from the real content: a fixture that loads the default
// restaurant (or another scene) the way the executable does, steps it headless at 60 frames
// per second, and can end and start the "process" again on the same preference file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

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
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/CameraComponent.h"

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

  // Ends the "process" the way quitting does: progress flushed, the scene unloaded.
  void EndProcess() {
    if (!loaded_) return;
    eng::Prefs::Main().FlushNow();
    eng::Analytics::Flush();
    eng::Engine::UnloadScene(scene_);
    loaded_ = false;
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

  static void ResetProcessState() {
    EventProvider::ResetForTests();
    DataProvider<float>::ResetForTests();
    DataProvider<int>::ResetForTests();
    eng::AssetLibrary::ResetForTests();
    eng::Templates::ResetForTests();
    eng::Time::ResetForTests();
    eng::Engine::ResetForTests();
    eng::Tweens::ResetForTests();
    eng::Log::ResetForTests();
    eng::Analytics::ResetForTests();
    eng::Input::ResetForTests();
    eng::Haptics::ResetForTests();
    eng::AudioSettings::ResetForTests();
    eng::Application::ResetForTests();
    eng::PhysicsSystem::ResetForTests();
    eng::NavigationSystem::ResetForTests();
    DevOptions::ResetForTests();
    DevConsole::ResetForTests();
    eng::Random::Seed(7);
  }

  std::filesystem::path dir_;
  std::string prefsPath_;
  eng::Scene scene_{"main"};
  bool loaded_ = false;
};
