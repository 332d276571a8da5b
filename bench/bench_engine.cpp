// Frame-loop benchmarks: one frame of a scene with 1,000 active objects, each with one
// ticking component, and the heap allocations a steady-state frame makes (expected: 0).
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include "CountingAllocator.h"

namespace {

// Spins its object and bobs it with a routine, so frames exercise hooks, transforms and routines.
class Spinner : public eng::Component {
 public:
  float angle = 0;
  void OnStart() override { StartRoutine(Bob()); }
  void OnFrame() override {
    angle += 90.f * eng::Time::deltaTime();
    transform().SetLocalEulerAngles({0, angle, 0});
  }
  eng::Routine Bob() {
    for (;;) {
      co_await eng::WaitSeconds(0.25);
      const glm::vec3 p = transform().localPosition();
      transform().SetLocalPosition({p.x, p.y > 0 ? 0.f : 0.1f, p.z});
    }
  }
};

void BM_Frame_1000Objects(benchmark::State& state) {
  eng::ProcessReset::Run();
  eng::Scene scene("bench");
  eng::Scene::SetActive(&scene);
  for (int i = 0; i < 1000; ++i) {
    eng::GameObject* o = scene.CreateObject("Spinner");
    o->transform().SetLocalPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
    o->AddComponent<Spinner>();
  }
  for (int i = 0; i < 120; ++i) eng::Engine::Step(scene, 1.f / 60.f, false);  // warm up
  const AllocationCounter allocations;
  for (auto _ : state) eng::Engine::Step(scene, 1.f / 60.f, false);
  allocations.Report(state);
  state.counters["objects"] = 1000;
  scene.Clear();
}
BENCHMARK(BM_Frame_1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
