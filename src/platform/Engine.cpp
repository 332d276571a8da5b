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
  std::vector<EngineSystem*> systems;  // sorted by order(), stable within one order
  double physicsAccumulator = 0.0;
  FramePhase phase = FramePhase::Idle;
  // The system being called while a phase walks the list; -1 outside. Systems added or removed
  // meanwhile move it, so that every other system is called once.
  std::ptrdiff_t cursor = -1;
  bool walking = false;
};
EngineState& State() {
  static EngineState s;
  return s;
}
// Calls `f` on every system in order. A system added during the walk after the place of the
// one being called is called in this walk too; one added before it waits for the next walk.
template <class F>
void ForEachSystem(EngineState& s, F&& f) {
  const std::ptrdiff_t outerCursor = s.cursor;  // a scene unloaded from inside a walk
  const bool outerWalking = s.walking;
  s.walking = true;
  for (s.cursor = 0; s.cursor < static_cast<std::ptrdiff_t>(s.systems.size()); ++s.cursor)
    f(*s.systems[static_cast<size_t>(s.cursor)]);
  s.walking = outerWalking;
  s.cursor = outerCursor;
}

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RunInput(EngineState& s) {
  ForEachSystem(s, [&](EngineSystem& sys) { sys.OnInput(); });
}

void RunFixedUpdate(EngineState& s, Scene& scene) {
  s.physicsAccumulator += Time::deltaTime();
  int steps = 0;
  while (s.physicsAccumulator + 1e-7 >= Time::kFixedStep && steps < Time::kMaxPhysicsStepsPerFrame) {
    Time::BeginPhysicsStep();
    scene.RunPhysicsStep();
    ForEachSystem(s, [&](EngineSystem& sys) { sys.OnPhysicsStep(Time::kFixedStep); });
    scene.routines().ResumePhysicsStep();
    Time::EndPhysicsStep();
    s.physicsAccumulator -= Time::kFixedStep;
    ++steps;
  }
  if (steps == Time::kMaxPhysicsStepsPerFrame) s.physicsAccumulator = std::min(s.physicsAccumulator, 0.0);
}

void RunUpdate(EngineState& s, Scene& scene) {
  scene.RunStarts();
  scene.RunFrame();
  ForEachSystem(s, [&](EngineSystem& sys) { sys.OnAfterFrame(); });
  scene.routines().ResumeFrame();
  Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

void RunInterpolate(EngineState& s) {
  const float fraction = std::clamp(static_cast<float>(s.physicsAccumulator / Time::kFixedStep), 0.0f, 1.0f);
  ForEachSystem(s, [&](EngineSystem& sys) { sys.OnInterpolate(fraction); });
}

void RunLate(EngineState& s, Scene& scene) {
  scene.RunLateFrame();
  ForEachSystem(s, [&](EngineSystem& sys) { sys.OnLateFrame(); });
}

void RunRender(EngineState& s, bool render) {
  if (render) ForEachSystem(s, [&](EngineSystem& sys) { sys.OnRender(); });
  ForEachSystem(s, [&](EngineSystem& sys) { sys.OnPresented(); });
}

void RunEndFrame(EngineState& s, Scene& scene) {
  scene.FlushDestroyed();
  Prefs::Main().FlushThrottled(WallSeconds());
  Analytics::Flush();
  ForEachSystem(s, [&](EngineSystem& sys) { sys.OnEndFrame(); });
}

}  // namespace

void Engine::AddSystem(EngineSystem* system) {
  EngineState& s = State();
  auto& v = s.systems;
  if (std::find(v.begin(), v.end(), system) != v.end()) return;
  const SystemOrder order = system->order();
  // After every system of the same or an earlier order.
  const auto at = std::find_if(v.begin(), v.end(), [order](EngineSystem* e) { return e->order() > order; });
  if (s.walking && at - v.begin() <= s.cursor) ++s.cursor;
  v.insert(at, system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  EngineState& s = State();
  auto& v = s.systems;
  const auto at = std::find(v.begin(), v.end(), system);
  if (at == v.end()) return;
  if (s.walking && at - v.begin() <= s.cursor) --s.cursor;
  v.erase(at);
}

const std::vector<EngineSystem*>& Engine::Systems() { return State().systems; }

FramePhase Engine::Phase() { return State().phase; }

void Engine::Step(Scene& scene, float rawDelta, bool render) {
  EngineState& s = State();
  Scene::SetActive(&scene);
  Time::BeginFrame(rawDelta);
  s.phase = FramePhase::Input;
  RunInput(s);
  s.phase = FramePhase::FixedUpdate;
  RunFixedUpdate(s, scene);
  s.phase = FramePhase::Update;
  RunUpdate(s, scene);
  s.phase = FramePhase::Interpolate;
  RunInterpolate(s);
  s.phase = FramePhase::Late;
  RunLate(s, scene);
  s.phase = FramePhase::Render;
  RunRender(s, render);
  s.phase = FramePhase::EndFrame;
  RunEndFrame(s, scene);
  s.phase = FramePhase::Idle;
}

void Engine::UnloadScene(Scene& scene) {
  ForEachSystem(State(), [&](EngineSystem& sys) { sys.OnSceneUnload(); });
  Tweens::KillEverything();
  scene.Clear();
}

void Engine::ResetForTests() { State() = EngineState{}; }

}  // namespace eng
