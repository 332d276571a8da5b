// A scene run by the frame loop with the physics system, and small object builders for tests.
#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace eng::phystest {

class PhysicsSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    ProcessReset::Run();
    Scene::SetActive(&scene);
  }
  void TearDown() override {
    scene.Clear();
    ProcessReset::Run();
  }

  // A fresh scene and world, for one case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Step(scene, kFrame, false);
  }
  // Runs frames until exactly n more physics steps have run.
  void Steps(int n) {
    const uint64_t target = Time::physicsStepCount() + static_cast<uint64_t>(n);
    while (Time::physicsStepCount() < target) Engine::Step(scene, kFrame, false);
  }

  GameObject* Object(const std::string& name, const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f),
                     Transform* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    return o;
  }
  // A static wall box (no Rigidbody) of the given size centred at position.
  BoxCollider* Wall(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
    return Object(name, position, size)->AddComponent<BoxCollider>();
  }
  // A dynamic upright capsule of radius 0.5 standing at position.
  Rigidbody* Capsule(const std::string& name, const glm::vec3& position, float drag = 0.0f) {
    GameObject* o = Object(name, position);
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    rb->drag = drag;
    rb->freezeRotation = true;
    o->AddComponent<CapsuleCollider>();
    return rb;
  }

  Scene scene;
};

}  // namespace eng::phystest
