// Shared fixture of the camera tests: registered types, reset process state, a scene and frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "camera/CameraTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessReset.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/UiTypes.h"

namespace cameratest {

// Gives a camera test its own scene, a 540 x 960 screen and a frame step of 1/60 s. Component
// types are registered once per suite; a fixture that declares its own SetUpTestSuite hides this
// one and must call it. Process-wide state is reset before and after each test, so nothing carries
// over in either direction. Frame starts the input frame, feeds it and then steps the engine, so
// the step sees that frame's input.
constexpr float kDt = 1.f / 60.f;

class CameraTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    eng::RegisterUiTypes(r);
    eng::RegisterAnimationTypes(r);
    eng::RegisterPhysicsTypes(r);
    RegisterCameraTypes(r);
  }
  void SetUp() override {
    ResetProcessState();
    eng::Camera::SetScreenSize(540, 960);
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override {
    // Cleared while it is still the active scene and before the reset, so objects go away with the
    // state they ran with.
    scene.Clear();
    eng::Scene::SetActive(nullptr);
    ResetProcessState();
  }
  static void ResetProcessState() { eng::ProcessReset::Run(1); }

  // One frame: the input of the frame is fed first (Input::BeginFrame, then `feed`).
  void Frame(const std::function<void()>& feed = {}) {
    eng::Input::BeginFrame();
    if (feed) feed();
    eng::Engine::Step(scene, kDt, false);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  eng::GameObject* Object(const std::string& name, eng::GameObject* parent = nullptr) {
    return scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  }

  eng::Scene scene{"camera"};
};

}  // namespace cameratest
