// Shared set-up of the economy tests: one registration per program, a clean process per test.
#pragma once

#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/DataProvider.h"
#include "core/EventProvider.h"
#include "economy/EconomyTypes.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"

inline void RegisterEconomyTestTypes() {
  static const bool registered = [] {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    RegisterCoreTypes(r);
    RegisterEconomyTypes(r);
    return true;
  }();
  (void)registered;
}

// A fresh scene made active over an empty preference store, value store and asset library.
class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEconomyTestTypes();
    eng::Prefs::Main().OpenInMemory();
    EventProvider::ResetForTests();
    DataProvider<float>::ResetForTests();
    DataProvider<int>::ResetForTests();
    eng::AssetLibrary::ResetForTests();
    eng::Time::ResetForTests();
    eng::Engine::ResetForTests();
    eng::Log::ResetForTests();
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override { scene.Clear(); }
  void Step(int frames = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene, dt, false);
  }
  eng::Scene scene;
};
