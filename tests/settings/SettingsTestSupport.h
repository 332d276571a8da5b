// Shared set-up of the settings tests: one registration per program, a clean process per test.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/DataProvider.h"
#include "core/EventProvider.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "settings/SettingsTypes.h"

inline void RegisterSettingsTestTypes() {
  static const bool registered = [] {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    RegisterCoreTypes(r);
    RegisterSettingsTypes(r);
    return true;
  }();
  (void)registered;
}

// A fresh scene made active over an empty preference store and default platform switches.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSettingsTestTypes();
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override {
    scene.Clear();
    eng::ProcessReset::Run();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene, 1.f / 60.f, false);
  }
  eng::Scene scene;
};
