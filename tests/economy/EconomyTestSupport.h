// Shared set-up of the economy tests: one registration per program, a clean process per test.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/DataProvider.h"
#include "core/EventProvider.h"
#include "economy/EconomyTypes.h"
#include "flow/PanelTypes.h"
#include "platform/Analytics.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProcessReset.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Templates.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/UiTypes.h"
#include "player/Player.h"
#include "player/PlayerControlTypes.h"
#include "player/PlayerTypes.h"
#include "restaurant/RestaurantTypes.h"

inline void RegisterEconomyTestTypes() {
  static const bool registered = [] {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    eng::RegisterUiTypes(r);
    eng::RegisterPhysicsTypes(r);
    eng::RegisterAnimationTypes(r);
    RegisterCoreTypes(r);
    RegisterPanelTypes(r);
    RegisterEconomyTypes(r);
    RegisterRestaurantTypes(r);
    RegisterPlayerTypes(r);
    RegisterPlayerControlTypes(r);
    return true;
  }();
  (void)registered;
}

// A fresh scene made active over an empty preference store, value store, asset library,
// physics world and tween pool.
class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEconomyTestTypes();
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override {
    scene.Clear();
    eng::ProcessReset::Run();
  }
  void Step(int frames = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene, dt, false);
  }
  // Runs frames of 1/60 s until exactly `steps` more physics steps have run.
  void PhysicsSteps(int steps) {
    const uint64_t target = eng::Time::physicsStepCount() + static_cast<uint64_t>(steps);
    while (eng::Time::physicsStepCount() < target) Step();
  }
  // The money value, written as a loaded asset writes its authored value.
  MoneyData* Money(float value, const std::string& name = "Money") {
    auto* m = eng::AssetLibrary::Create<MoneyData>(name);
    m->m_editorValue = value;
    m->OnEnable();
    return m;
  }
  // The avatar: a Player on an object tagged "Player".
  Player* Avatar(const glm::vec3& at = glm::vec3(0.f)) {
    eng::GameObject* o = scene.CreateObject("Avatar");
    o->SetTag("Player");
    o->transform().SetPosition(at);
    return o->AddComponent<Player>();
  }
  eng::Scene scene;
};
