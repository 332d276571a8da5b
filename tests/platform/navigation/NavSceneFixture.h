// A scene run by the frame loop with the navigation system, and builders for floors, walls, agents.
#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshFloor.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"

namespace eng::navtest {

class NavSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    ProcessReset::Run();
    Scene::SetActive(&scene);
    GameObject* o = scene.CreateObject("Navigation");
    surface = o->AddComponent<NavMeshSurface>();
    surface->buildOnStart = false;  // the tests build when their layout is ready
  }
  void TearDown() override {
    scene.Clear();
    ProcessReset::Run();
  }
  // A fresh scene, for one case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Step(scene, kFrame, false);
  }
  // Runs frames until the agent has stopped walking (or the time runs out); returns the seconds.
  float WalkUntilStopped(const NavMeshAgent& agent, float maxSeconds) {
    float t = 0.0f;
    do {
      Frames(1);
      t += kFrame;
    } while ((agent.hasPath() || agent.pathPending()) && t < maxSeconds);
    return t;
  }

  GameObject* Object(const std::string& name, const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f)) {
    GameObject* o = scene.CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    return o;
  }
  // A floor at height 0 over x in [cx - sx/2, cx + sx/2], z likewise: a unit floor scaled.
  NavMeshFloor* Floor(const std::string& name, float cx, float cz, float sx, float sz) {
    return Object(name, {cx, 0.0f, cz}, {sx, 1.0f, sz})->AddComponent<NavMeshFloor>();
  }
  // A box obstacle 2 high standing on the floor, centred at (x, z) with footprint sx × sz.
  NavMeshObstacle* Block(const std::string& name, float x, float z, float sx, float sz) {
    return Object(name, {x, 1.0f, z}, {sx, 2.0f, sz})->AddComponent<NavMeshObstacle>();
  }
  NavMeshAgent* Agent(const std::string& name, const glm::vec3& position) {
    return Object(name, position)->AddComponent<NavMeshAgent>();
  }

  Scene scene;
  NavMeshSurface* surface = nullptr;
};

}  // namespace eng::navtest
