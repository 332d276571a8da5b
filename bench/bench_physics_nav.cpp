// Physics and navigation benchmarks on a restaurant-sized floor, with allocations per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/NavAllocator.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavPathSampler.h"
#include "platform/physics/PhysicsWorld.h"

#include "CountingAllocator.h"

namespace {
// The path-finding library's allocations are counted too.
void* NavAlloc(std::size_t size) {
  // malloc does not pass through the replaced operator new, so the count is raised by hand here.
  CountAllocation();
  return std::malloc(size);
}
// Pairs with the malloc in NavAlloc; main installs the two together, so neither may change its
// heap alone.
void NavFree(void* p) { std::free(p); }
}  // namespace

namespace {

using eng::BodyDef;
using eng::BodyId;
using eng::BodyType;
using eng::ColliderDef;
using eng::ColliderShape;
using eng::NavAgentDef;
using eng::NavAgentId;
using eng::NavBuildInput;
using eng::NavCrowd;
using eng::NavMesh;
using eng::NavObstacle;
using eng::NavObstacleShape;
using eng::NavPath;
using eng::PhysicsWorld;


// A small deterministic generator, so every run measures the same scene.
class Lcg {
 public:
  float Next01() {
    // The unsigned product wraps modulo 2^64, which is well defined and part of the generator.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // Keeps the top 24 bits and divides by 2^24. A float holds 24 bits exactly, so the result is
    // at least 0 and never rounds up to 1.
    return static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

 private:
  // Every Lcg starts from this same seed, so two instances yield the same sequence.
  uint64_t state_ = 12345;
};

// The restaurant floor: 40 × 60, split by two walls with doorways, 24 tables, 4 counters and
// 4 pillars (34 obstacles).
constexpr float kHalfX = 20.0f;
constexpr float kHalfZ = 30.0f;

// A footprint given by its centre and half sizes along x and z; heights are left to the code that
// uses it.
struct Box {
  glm::vec3 center;
  float hx, hz;
};

std::vector<Box> RestaurantBoxes() {
  std::vector<Box> boxes;
  for (float z : {-10.0f, 10.0f}) {
    boxes.push_back({{-12.0f, 0, z}, 8.0f, 0.25f});  // wall, doorway from x = -4 to 4
    boxes.push_back({{12.0f, 0, z}, 8.0f, 0.25f});
  }
  // Columns stand at x = -13.5, -4.5, 4.5 and 13.5. Rows 0 to 2 stand at z = -26, -22 and -18; the
  // extra 28 moves rows 3 to 5 to z = 14, 18 and 22, which keeps tables out of the middle room
  // between the walls.
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 4; ++col)
      boxes.push_back({{-13.5f + col * 9.0f, 0, -26.0f + row * 4.0f + (row >= 3 ? 28.0f : 0.0f)}, 1.0f, 0.6f});
  for (int i = 0; i < 4; ++i) boxes.push_back({{-15.0f + i * 10.0f, 0, 2.0f}, 2.5f, 0.6f});
  return boxes;
}

NavBuildInput RestaurantNavInput() {
  NavBuildInput input;
  input.floors.push_back({glm::vec3(0.0f), {kHalfX, kHalfZ}});
  for (const Box& b : RestaurantBoxes()) {
    NavObstacle o;
    o.center = b.center;
    o.halfExtents = {b.hx, b.hz};
    o.maxY = 1.0f;
    input.obstacles.push_back(o);
  }
  for (int i = 0; i < 4; ++i) {
    NavObstacle pillar;
    pillar.shape = NavObstacleShape::Circle;
    pillar.center = {-15.0f + i * 10.0f, 0, -4.0f};
    pillar.radius = 0.5f;
    pillar.maxY = 3.0f;
    input.obstacles.push_back(pillar);
  }
  return input;
}

// The restaurant's boxes as static bodies, a floor plane, and 50 moving bodies.
struct PhysicsScene {
  PhysicsWorld world;
  // Parallel to goals: movers[i] is pushed towards goals[i], so both must grow together.
  std::vector<BodyId> movers;
  std::vector<glm::vec3> goals;

  PhysicsScene() {
    BodyDef fixed;
    fixed.type = BodyType::Static;
    for (const Box& b : RestaurantBoxes()) {
      fixed.position = b.center;
      ColliderDef box;
      box.halfExtents = {b.hx, b.hz};
      world.AddCollider(world.CreateBody(fixed), box);
    }
    // The definition is reused and still holds the last box's centre, so it is reset before the
    // plane is made.
    fixed.position = glm::vec3(0.0f);
    ColliderDef plane;
    plane.shape = ColliderShape::Plane;
    world.AddCollider(world.CreateBody(fixed), plane);
    for (int i = 0; i < 8; ++i) {  // pads
      fixed.position = {-14.0f + i * 4.0f, 0, -18.0f};
      ColliderDef pad;
      pad.trigger = true;
      pad.maxY = 0.1f;
      world.AddCollider(world.CreateBody(fixed), pad);
    }
    // Each mover takes four draws in a fixed order: start x, start z, goal x, goal z. Adding or
    // reordering draws changes the measured scene.
    Lcg rng;
    for (int i = 0; i < 50; ++i) {
      BodyDef def;
      def.position = {rng.Range(-kHalfX, kHalfX), 0, rng.Range(-kHalfZ, kHalfZ)};
      def.linearDamping = 5.0f;
      def.freezeRotation = true;
      const BodyId body = world.CreateBody(def);
      ColliderDef capsule;
      capsule.shape = ColliderShape::Capsule;
      capsule.radius = 0.4f;
      world.AddCollider(body, capsule);
      movers.push_back(body);
      goals.push_back({rng.Range(-kHalfX, kHalfX), 0, rng.Range(-kHalfZ, kHalfZ)});
    }
  }
};

void BM_PhysicsStep50Bodies(benchmark::State& state) {
  PhysicsScene scene;
  // Accelerates each mover towards its goal with strength 30 on the ground plane. An offset of (3,
  // 0, 4) has length 5 and becomes (18, 0, 24). The 0.001 minimum avoids a division by zero at the
  // goal.
  auto push = [&] {
    for (size_t i = 0; i < scene.movers.size(); ++i) {
      glm::vec3 d = scene.goals[i] - scene.world.GetPosition(scene.movers[i]);
      const float len = std::max(0.001f, std::sqrt(d.x * d.x + d.z * d.z));
      scene.world.AddAcceleration(scene.movers[i], d * (30.0f / len));
    }
  };
  // One simulated second (50 steps of 0.02) runs first, so the timed steps do not start from the
  // raw random placement.
  for (int i = 0; i < 50; ++i) {
    push();
    scene.world.Step(0.02f);
  }
  const AllocationCounter counter;
  for (auto _ : state) {
    push();
    scene.world.Step(0.02f);
    benchmark::DoNotOptimize(scene.world.TriggerEvents().data());
  }
  counter.Report(state);
}
BENCHMARK(BM_PhysicsStep50Bodies);

void BM_Raycast(benchmark::State& state) {
  PhysicsScene scene;
  scene.world.Step(0.02f);
  Lcg rng;
  std::vector<glm::vec3> targets;
  // Drawn before the loop so that neither the generator nor the vector's growth is measured. The
  // fresh Lcg repeats the scene's sequence, so the first targets lie above the movers' starts and
  // goals.
  for (int i = 0; i < 256; ++i) targets.push_back({rng.Range(-kHalfX, kHalfX), 0.5f, rng.Range(-kHalfZ, kHalfZ)});
  const glm::vec3 camera(0, 30, -40);  // a view ray from above, as the camera rig casts them
  size_t i = 0;
  int hits = 0;
  const AllocationCounter counter;
  for (auto _ : state) {
    eng::RaycastHit hit;
    // The direction is not normalised: a target at (0, 0.5, 0) gives (0, -29.5, 40).
    hits += scene.world.Raycast(camera, targets[i] - camera, 1000.0f, PhysicsWorld::kAllLayers, hit);
    i = (i + 1) % targets.size();
  }
  benchmark::DoNotOptimize(hits);
  counter.Report(state);
}
BENCHMARK(BM_Raycast);

// A whole surface from nothing, as at load. Arguments: cell size in hundredths of a unit,
// tile width in cells.
void BM_NavBuildRestaurant(benchmark::State& state) {
  NavMesh mesh;
  eng::NavMeshSettings settings;
  // Benchmark arguments are integers, hence the hundredths: 20 becomes a cell size of 0.2, and 64
  // such cells make a tile 12.8 wide.
  settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  settings.tileCells = static_cast<int>(state.range(1));
  const NavBuildInput input = RestaurantNavInput();
  for (auto _ : state) {
    state.PauseTiming();
    // Starts over each time, untimed; otherwise the repeated input would count as unchanged and
    // nothing would be built.
    mesh.Init(settings);
    state.ResumeTiming();
    mesh.Rebuild(input);
  }
  state.counters["polygons"] = mesh.PolygonCount();
  state.counters["tiles"] = mesh.TileCount();
}
// The first three runs vary the tile width at cell size 0.2; the last two vary the cell size at 64
// cells, with {20, 64} as the shared middle case.
BENCHMARK(BM_NavBuildRestaurant)
    ->Args({20, 32})
    ->Args({20, 64})
    ->Args({20, 128})
    ->Args({10, 64})
    ->Args({30, 64})
    ->Unit(benchmark::kMillisecond);

// An area opens: the wall closing its doorway goes (and comes back on the next iteration).
// Argument: tile width in cells.
void BM_NavRebuildAreaOpens(benchmark::State& state) {
  NavMesh mesh;
  eng::NavMeshSettings settings;
  settings.tileCells = static_cast<int>(state.range(0));
  mesh.Init(settings);
  NavBuildInput closed = RestaurantNavInput();
  NavObstacle door;
  // Spans x = -4 to 4 at z = 10, exactly the gap between that wall's two halves.
  door.center = {0, 0, 10};
  door.halfExtents = {4.0f, 0.25f};
  closed.obstacles.push_back(door);
  const NavBuildInput open = RestaurantNavInput();
  mesh.Rebuild(closed);
  bool isOpen = false;
  double rebuilt = 0;
  for (auto _ : state) {
    // The mesh was last built closed, so the first pass opens it, and each pass differs from the
    // one before.
    isOpen = !isOpen;
    mesh.Rebuild(isOpen ? open : closed);
    rebuilt += mesh.RebuiltTileCount();
  }
  state.counters["tiles_rebuilt"] = rebuilt / static_cast<double>(state.iterations());
  state.counters["tiles"] = mesh.TileCount();
}
BENCHMARK(BM_NavRebuildAreaOpens)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

// A rebuild request with nothing changed: the input is only fingerprinted.
void BM_NavRebuildUnchanged(benchmark::State& state) {
  NavMesh mesh;
  mesh.Init();
  const NavBuildInput input = RestaurantNavInput();
  // Built once untimed, so every timed call sees the input it already has.
  mesh.Rebuild(input);
  for (auto _ : state) mesh.Rebuild(input);
}
BENCHMARK(BM_NavRebuildUnchanged)->Unit(benchmark::kMicrosecond);

void BM_NavPathAcrossRestaurant(benchmark::State& state) {
  NavMesh mesh;
  mesh.Init();
  mesh.Rebuild(RestaurantNavInput());
  NavPath path;
  std::vector<glm::vec3> points;
  // Reserved ahead so that growth up to 256 points does not show up as allocations.
  points.reserve(256);
  const AllocationCounter counter;
  for (auto _ : state) {
    // Start and end lie beyond opposite walls, so the path must pass through both doorways.
    mesh.CalculatePath({-17, 0, -28}, {17, 0, 28}, path);
    eng::SampleNavPath(path, 1.0f, points);
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
  counter.Report(state);
}
BENCHMARK(BM_NavPathAcrossRestaurant)->Unit(benchmark::kMicrosecond);

void BM_Crowd40AgentsWalking(benchmark::State& state) {
  NavMesh mesh;
  mesh.Init();
  mesh.Rebuild(RestaurantNavInput());
  NavCrowd crowd;
  crowd.Init(mesh, 64);
  Lcg rng;
  auto randomPoint = [&] {
    glm::vec3 p;
    // Draws again until a point lands near the surface, so the mesh must already be built with
    // walkable ground or this never ends.
    while (!mesh.SamplePosition({rng.Range(-kHalfX, kHalfX), 0, rng.Range(-kHalfZ, kHalfZ)}, 1.0f, p)) {
    }
    return p;
  };
  std::vector<NavAgentId> agents;
  for (int i = 0; i < 40; ++i) {
    NavAgentDef def;
    def.radius = 0.4f;
    def.stoppingDistance = 0.3f;
    agents.push_back(crowd.AddAgent(def, randomPoint()));
    crowd.SetDestination(agents.back(), randomPoint());
  }
  // Gives a new destination to agents with no path. The pending check leaves alone a request still
  // being worked on.
  auto keepWalking = [&] {
    for (NavAgentId a : agents)
      if (!crowd.HasPath(a) && !crowd.IsPathPending(a)) crowd.SetDestination(a, randomPoint());
  };
  // Two simulated seconds of warm-up, so the first path requests are not all measured.
  for (int i = 0; i < 120; ++i) {
    crowd.Update(1.0f / 60.0f);
    keepWalking();
  }
  const AllocationCounter counter;
  for (auto _ : state) {
    crowd.Update(1.0f / 60.0f);
    // Picking new destinations is part of the measured time and allocations.
    keepWalking();
  }
  counter.Report(state);
}
BENCHMARK(BM_Crowd40AgentsWalking)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before any benchmark builds a mesh, so that memory is taken and released by the same
  // pair; this is why the program has its own main.
  eng::SetNavAllocator(NavAlloc, NavFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
