// The frame loop.
#include "platform/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/Analytics.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace eng {
namespace {
struct EngineState {
  std::vector<EngineSystem*> systems;
  double physicsAccumulator = 0.0;
};
EngineState& State() {
  static EngineState s;
  return s;
}
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Engine::AddSystem(EngineSystem* system) {
  auto& v = State().systems;
  if (std::find(v.begin(), v.end(), system) == v.end()) v.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  auto& v = State().systems;
  v.erase(std::remove(v.begin(), v.end(), system), v.end());
}

const std::vector<EngineSystem*>& Engine::Systems() { return State().systems; }

void Engine::Step(Scene& scene, float rawDelta, bool render) {
  EngineState& s = State();
  Scene::SetActive(&scene);
  Time::BeginFrame(rawDelta);
  for (EngineSystem* sys : s.systems) sys->OnInput();

  s.physicsAccumulator += Time::deltaTime();
  int steps = 0;
  while (s.physicsAccumulator + 1e-7 >= Time::kFixedStep && steps < Time::kMaxPhysicsStepsPerFrame) {
    Time::BeginPhysicsStep();
    scene.RunPhysicsStep();
    for (EngineSystem* sys : s.systems) sys->OnPhysicsStep(Time::kFixedStep);
    scene.routines().ResumePhysicsStep();
    Time::EndPhysicsStep();
    s.physicsAccumulator -= Time::kFixedStep;
    ++steps;
  }
  if (steps == Time::kMaxPhysicsStepsPerFrame) s.physicsAccumulator = std::min(s.physicsAccumulator, 0.0);

  scene.RunStarts();
  scene.RunFrame();
  for (EngineSystem* sys : s.systems) sys->OnAfterFrame();
  scene.routines().ResumeFrame();
  Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());

  scene.RunLateFrame();
  for (EngineSystem* sys : s.systems) sys->OnLateFrame();

  if (render)
    for (EngineSystem* sys : s.systems) sys->OnRender();

  scene.FlushDestroyed();
  Prefs::Main().FlushThrottled(WallSeconds());
  Analytics::Flush();
  for (EngineSystem* sys : s.systems) sys->OnEndFrame();
}

void Engine::UnloadScene(Scene& scene) {
  for (EngineSystem* sys : State().systems) sys->OnSceneUnload();
  Tweens::KillEverything();
  scene.Clear();
}

void Engine::ResetForTests() { State() = EngineState{}; }

}  // namespace eng
