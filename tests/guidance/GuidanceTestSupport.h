// Shared fixture of the guidance tests: registered types, a clean process per test, a scene,
// and builders for the target set, targets, the avatar, the path manager and the arrow.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/DataProvider.h"
#include "core/EventProvider.h"
#include "core/SharedRefs.h"
#include "flow/FlowTypes.h"
#include "flow/PanelTypes.h"
#include "guidance/GuidanceTypes.h"
#include "guidance/PointerTarget.h"
#include "guidance/PointerTargetsRuntimeRef.h"
#include "guidance/TaskTracker.h"
#include "guidance/TrackerSystemManager.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProcessReset.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PositionConstraint.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshFloor.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/ui/UiTypes.h"
#include "player/Player.h"

namespace guidancetest {

constexpr float kFrame = 1.f / 60.f;

class GuidanceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    eng::RegisterUiTypes(r);
    eng::RegisterAnimationTypes(r);
    eng::RegisterNavigationTypes(r);
    RegisterCoreTypes(r);
    RegisterFlowTypes(r);
    RegisterPanelTypes(r);
    RegisterGuidanceTypes(r);
  }
  void SetUp() override {
    ResetProcessState();
    eng::Scene::SetActive(&scene);
    eng::AssetLibrary::LoadText(R"({"assets": [{"type": "AnimatorController", "name": "Marker",
        "parameters": [{"name": "Open", "kind": "Trigger"}, {"name": "Close", "kind": "Trigger"}],
        "layers": [{"name": "Base", "states": [{"name": "Shown"}]}]}]})",
                                "marker.json");
    eng::Templates::LoadText(R"({"name": "Dot", "children": [{"name": "Mark"}]})", "dot.json");
    targets = eng::AssetLibrary::Create<PointerTargetsRuntimeRef>("Targets");
    playerRef = eng::AssetLibrary::Create<PlayerRef>("PlayerRef");
  }
  void TearDown() override {
    scene.Clear();
    eng::Scene::SetActive(nullptr);
    ResetProcessState();
  }
  static void ResetProcessState() { eng::ProcessReset::Run(1); }

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene, dt, false);
  }
  void Seconds(float s, float dt = kFrame) { Step(static_cast<int>(s / dt + 0.5f), dt); }

  // An object built with its hooks held back until `setup` has run on it.
  eng::GameObject* Build(const std::string& name, const glm::vec3& position,
                         const std::function<void(eng::GameObject&)>& setup, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = scene.CreateObjectForBuild(name, parent ? &parent->transform() : nullptr);
    o->transform().SetPosition(position);
    if (setup) setup(*o);
    scene.FinishBuild(*o);
    return o;
  }

  // A target of the shared set with a marker animator and its own arrow child; hidden and
  // unregistered after creation.
  PointerTarget* MakeTarget(const std::string& name, const glm::vec3& position, bool showArrow = true) {
    PointerTarget* target = nullptr;
    Build(name, position, [&](eng::GameObject& o) {
      scene.CreateObjectForBuild(name + "Arrow", &o.transform());
      auto* animator = o.AddComponent<eng::Animator>();
      animator->controller = eng::AssetLibrary::Find<eng::AnimatorController>("Marker");
      target = o.AddComponent<PointerTarget>();
      target->pointerTargetsRuntimeRef = targets;
      target->animator = animator;
      target->showArrow = showArrow;
    });
    return target;
  }

  Player* MakePlayer(const glm::vec3& position) {
    Player* p = nullptr;
    Build("Player", position, [&](eng::GameObject& o) {
      p = o.AddComponent<Player>();
      p->playerRef = playerRef;
    });
    return p;
  }

  // The path manager; with an agent it answers from the navigation surface, without one its
  // path is what the test writes into it.
  TrackerSystemManager* MakeManager(bool withAgent) {
    TrackerSystemManager* m = nullptr;
    Build("Tracker", glm::vec3(0.f), [&](eng::GameObject& o) {
      m = o.AddComponent<TrackerSystemManager>();
      m->pointerTargets = targets;
      if (withAgent) m->agent = scene.CreateObjectForBuild("PathAgent", &o.transform())->AddComponent<eng::NavMeshAgent>();
    });
    return m;
  }

  // The arrow with its position constraint and the dot pool.
  TaskTracker* MakeArrow(const std::function<void(TaskTracker&)>& setup = {}) {
    TaskTracker* t = nullptr;
    Build("Arrow", glm::vec3(0.f), [&](eng::GameObject& o) {
      o.AddComponent<eng::PositionConstraint>();
      t = o.AddComponent<TaskTracker>();
      t->playerRef = playerRef;
      t->pointerTargets = targets;
      t->pathDisplayPointPrefab = eng::Templates::Find("Dot");
      if (setup) setup(*t);
    });
    return t;
  }

  // A floor at height 0 over [-half, half] on x and z, and the surface built on it.
  void MakeFloor(float half) {
    eng::GameObject* f = scene.CreateObject("Floor");
    f->transform().SetLocalScale(glm::vec3(2.f * half, 1.f, 2.f * half));
    f->AddComponent<eng::NavMeshFloor>();
    surface = scene.CreateObject("Navigation")->AddComponent<eng::NavMeshSurface>();
    surface->buildOnStart = false;
  }
  // A wall 2 high centred at (x, z) with footprint sx x sz.
  void MakeWall(float x, float z, float sx, float sz) {
    eng::GameObject* w = scene.CreateObject("Wall");
    w->transform().SetPosition({x, 1.f, z});
    w->transform().SetLocalScale({sx, 2.f, sz});
    w->AddComponent<eng::NavMeshObstacle>();
  }

  static bool Trigger(const PointerTarget& t, const std::string& name) { return t.animator->GetBool(name); }

  eng::Scene scene{"guidance"};
  PointerTargetsRuntimeRef* targets = nullptr;
  PlayerRef* playerRef = nullptr;
  eng::NavMeshSurface* surface = nullptr;
};

}  // namespace guidancetest
