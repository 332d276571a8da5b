// A scene fixture for the animation tests: registered types, reset services, frame stepping.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/animation/AnimationTypes.h"

namespace eng::animtest {

// Gives the animation tests a scene to fill from JSON text and step at a fixed 60 frames a second,
// with the log captured. Setup registers the types, resets the services and then starts the
// capture, so a warning count covers what is logged after the reset. Teardown clears the scene
// while the capture still runs, then stops it and resets the services again.
constexpr float kFrame = 1.f / 60.f;

class AnimScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry& r = Registry::Get();
    // The registry outlives a single test, so the engine types are added only when no earlier test
    // has done it.
    if (!r.Find("GameObject")) RegisterEngineTypes(r);
    RegisterAnimationTypes(r);
    ProcessReset::Run();
    Log::StartCapture();
    Scene::SetActive(&scene);
  }
  void TearDown() override {
    scene.Clear();
    Log::StopCapture();
    ProcessReset::Run();
  }

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) Engine::Step(scene, dt, false);
  }
  // Loads scene objects from the "objects" array of a scene file.
  void Load(const std::string& objectsJson) {
    SceneLoader::LoadText(R"({"name": "test", "objects": )" + objectsJson + "}", "test.json", scene);
  }
  void LoadAssets(const std::string& assetsJson) {
    AssetLibrary::LoadText(R"({"assets": )" + assetsJson + "}", "assets.json");
  }
  GameObject& Find(const std::string& path) {
    GameObject* o = scene.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  int CapturedWarnings() const {
    int n = 0;
    for (const Log::Line& l : Log::Captured()) n += l.level == LogLevel::Warning ? 1 : 0;
    return n;
  }

  Scene scene{"anim"};
};

}  // namespace eng::animtest
