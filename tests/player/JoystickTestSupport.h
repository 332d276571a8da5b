// Shared set-up of the joystick tests: registration once, a clean process and a 540 x 960 screen.
#pragma once

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/CustomJoystick.h"
#include "player/PlayerControlTypes.h"

inline void RegisterJoystickTestTypes() {
  static const bool registered = [] {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    eng::RegisterPhysicsTypes(r);
    RegisterCoreTypes(r);
    RegisterPlayerControlTypes(r);
    return true;
  }();
  (void)registered;
}

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterJoystickTestTypes();
    eng::ProcessReset::Run();
    eng::Camera::SetScreenSize(540, 960);
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override {
    scene.Clear();
    eng::ProcessReset::Run();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene, 1.f / 60.f, false);
  }
  // A UI element under parent, with an Image when `image` is set.
  eng::RectTransform* Element(eng::GameObject* parent, const char* name, glm::vec2 size, bool image) {
    eng::GameObject* o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    if (image) o->AddComponent<eng::Image>();
    return rt;
  }
  // The main camera, turned to the given Euler angles (degrees).
  eng::Camera* MainCamera(const glm::vec3& euler) {
    eng::GameObject* o = scene.CreateObject("Camera");
    o->SetTag("MainCamera");
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<eng::Camera>();
  }
  // A screen canvas whose touch area covers the screen, with a 200 x 200 background and an
  // 80 x 80 handle, and a CustomJoystick on the touch area (created inactive, so `configure`
  // can set its fields before its creation). At 540 x 960 the canvas scale is 0.5: the
  // background's half size is 50 pixels.
  template <class F>
  CustomJoystick* MakeJoystick(F configure) {
    eng::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    touchArea = Element(canvas, "Touch", {0, 0}, true);
    touchArea->anchorMin = {0, 0};
    touchArea->anchorMax = {1, 1};
    background = Element(&touchArea->gameObject(), "Background", {200, 200}, true);
    handle = Element(&background->gameObject(), "Handle", {80, 80}, true);
    touchArea->gameObject().SetActive(false);
    auto* joystick = touchArea->gameObject().AddComponent<CustomJoystick>();
    joystick->background = background;
    joystick->handle = handle;
    configure(*joystick);
    touchArea->gameObject().SetActive(true);
    return joystick;
  }
  static eng::PointerEventData At(glm::vec2 p) {
    eng::PointerEventData e;
    e.position = p;
    return e;
  }
  // A press at `press`, then a drag by `offset` pixels.
  static void Deflect(CustomJoystick& joystick, glm::vec2 press, glm::vec2 offset) {
    eng::PointerEventData down = At(press);
    joystick.OnPointerDown(down);
    eng::PointerEventData drag = At(press + offset);
    joystick.OnDrag(drag);
  }

  eng::Scene scene{"player"};
  eng::RectTransform* touchArea = nullptr;
  eng::RectTransform* background = nullptr;
  eng::RectTransform* handle = nullptr;
};
