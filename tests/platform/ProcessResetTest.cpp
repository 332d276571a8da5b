// The one process reset: every engine state back to a fresh start, states added by other modules
// reset in their stage, in a fixed order.
#include "platform/ProcessReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace {

// Checks that one call returns process-wide engine state to its starting values. The first test
// pairs each state with a change and a freshness check and runs reset, change, reset around them.
// The others cover the random seed and the order in which registered functions run, which these
// functions record by appending their names to g_resets.
class Idle : public eng::EngineSystem {};
class Cash : public eng::DataAsset {};

// Shared by the three functions below, which are registered by plain address and so have no object
// of their own to write to.
std::vector<std::string> g_resets;
void ResetGameCounter() { g_resets.push_back("counter"); }
void ResetGameAlbum() { g_resets.push_back("album"); }
void ResetScenery() { g_resets.push_back("scenery"); }

TEST(ProcessReset, PutsEveryEngineStateBack) {
  // The type registry is shared by the whole process, so the types are registered only if no
  // earlier test has done it.
  if (!eng::Registry::Get().Find("GameObject")) eng::RegisterEngineTypes(eng::Registry::Get());
  // Static, so that the captureless lambda can name it and the pointer handed to the engine stays
  // valid after the test returns.
  static Idle idle;
  eng::Scene scene;
  // The fresh check must be true after a reset and false after the change. A check that the change
  // does not affect would prove nothing, so the loop asserts both.
  struct Case {
    const char* state;
    std::function<void()> change;
    std::function<bool()> fresh;
  } cases[] = {
      {"active scene", [&] { eng::Scene::SetActive(&scene); }, [] { return eng::Scene::Active() == nullptr; }},
      {"frame loop systems", [] { eng::Engine::AddSystem(&idle); }, [] { return eng::Engine::Systems().empty(); }},
      {"clocks", [&] { eng::Engine::Step(scene, 0.1f, false); },
       [] { return eng::Time::frameCount() == 0 && eng::Time::time() == 0.0 && eng::Time::physicsStepCount() == 0; }},
      {"time scale", [] { eng::Time::SetTimeScale(0.25f); }, [] { return eng::Time::timeScale() == 1.0f; }},
      {"tweens", [&] { eng::Tweens::Move(scene.CreateObject("Mover")->transform(), glm::vec3(1.0f), 5.0f); },
       [] { return eng::Tweens::ActiveCount() == 0; }},
      {"templates", [] { eng::Templates::LoadText(R"({"name": "Crate"})", "crate.json"); },
       [] { return eng::Templates::Find("Crate") == nullptr; }},
      {"assets", [] { eng::AssetLibrary::Create<Cash>("Cash"); }, [] { return eng::AssetLibrary::Find("Cash") == nullptr; }},
      {"preferences", [] { eng::Prefs::Main().SetInt("coins", 5); },
       [] { return eng::Prefs::Main().IsInMemory() && !eng::Prefs::Main().HasKey("coins"); }},
      {"analytics", [] { eng::Analytics::DesignEvent("opened", 1.0f); },
       [] { return eng::Analytics::Recent().empty(); }},
      {"haptics", [] { eng::Haptics::SetEnabled(false); }, [] { return eng::Haptics::IsEnabled(); }},
      {"volume", [] { eng::AudioSettings::SetVolume(0.2f); }, [] { return eng::AudioSettings::GetVolume() == 1.0f; }},
      {"frame rate", [] { eng::Application::SetTargetFrameRate(24); },
       [] { return eng::Application::GetTargetFrameRate() == eng::Application::kDefaultFrameRate; }},
      {"reload request", [] { eng::Application::RequestSceneReload(); },
       [] { return !eng::Application::ConsumeSceneReloadRequest(); }},
      {"log", [] {
         eng::Log::StartCapture();
         eng::Log::Error("broken");
       }, [] { return eng::Log::ErrorCount() == 0 && eng::Log::Captured().empty(); }},
  };
  // The reset at the top of each round separates the cases: whatever the previous change touched
  // besides its own state, such as the clocks, is back before the next one starts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    eng::ProcessReset::Run();
    ASSERT_TRUE(c.fresh()) << "fresh at start";
    c.change();
    ASSERT_FALSE(c.fresh()) << "the change shows";
    // Removes objects created by a change, such as "Mover", so that the scene shared by all cases
    // is empty again.
    scene.Clear();
    eng::ProcessReset::Run();
    EXPECT_TRUE(c.fresh());
  }
}

// The extra draw moves the generator on, so getting the first value again after Run(42) can only
// come from reseeding. Seed 43 must give a different first value.
TEST(ProcessReset, SeedsTheRandomGenerator) {
  eng::ProcessReset::Run(42);
  const uint64_t first = eng::Random::NextBits();
  eng::Random::NextBits();
  eng::ProcessReset::Run(42);
  EXPECT_EQ(eng::Random::NextBits(), first);
  eng::ProcessReset::Run(43);
  EXPECT_NE(eng::Random::NextBits(), first);
}

// Registration order is deliberately not the expected one: counter comes before album, and the
// Scene entry comes after both Game entries. The run must give scenery, album, counter. The same
// function under a second name is ignored, so "counter" appears once.
TEST(ProcessReset, RunsStatesByStageThenNameOnceEach) {
  eng::ProcessReset::Register(eng::ResetStage::Game, "test counter", &ResetGameCounter);
  eng::ProcessReset::Register(eng::ResetStage::Game, "test album", &ResetGameAlbum);
  eng::ProcessReset::Register(eng::ResetStage::Scene, "test scenery", &ResetScenery);
  eng::ProcessReset::Register(eng::ResetStage::Game, "test counter again", &ResetGameCounter);  // once only
  g_resets.clear();
  eng::ProcessReset::Run();
  EXPECT_EQ(g_resets, (std::vector<std::string>{"scenery", "album", "counter"}));

  const std::vector<std::string> names = eng::ProcessReset::Names();
  // Gives a position in the run order. An unknown name gives names.size(), so a missing name on
  // the left of a less-than check fails.
  auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_EQ(std::count(names.begin(), names.end(), "test counter"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "test counter again"), 0);
  // Scene, then content, then game, then services, then the log.
  EXPECT_LT(at("active scene"), at("test scenery"));
  // By name alone "assets" would come before "test scenery", so this pair shows that the stage
  // outranks the name. "test counter" before "analytics" shows the same.
  EXPECT_LT(at("test scenery"), at("assets"));
  EXPECT_LT(at("templates"), at("test album"));
  EXPECT_LT(at("test counter"), at("analytics"));
  EXPECT_LT(at("tweens"), at("log"));
  EXPECT_EQ(names.back(), "log");
}

}  // namespace
