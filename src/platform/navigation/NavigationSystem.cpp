// NavigationSystem: the surface builds, the crowd update and the agents' bookkeeping.
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>

#include "platform/ProcessReset.h"
#include "platform/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace eng {
namespace {

// Settings whose change makes the voxels different everywhere: the surface starts over.
bool SameVoxels(const NavMeshSettings& a, const NavMeshSettings& b) {
  // Floats are compared exactly, so even the smallest change to one of these values makes Build
  // discard the mesh and the crowd.
  return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.maxClimb == b.maxClimb &&
         a.maxSlope == b.maxSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
         a.tileCells == b.tileCells && a.maxTiles == b.maxTiles;
}

}  // namespace

NavigationSystem& NavigationSystem::Get() {
  static NavigationSystem system;
  // The comma expression registers the reset and yields true, so this runs once, on the first Get.
  static const bool registered =
      (ProcessReset::Register(ResetStage::Scene, "navigation", &NavigationSystem::ResetForTests), true);
  (void)registered;
  return system;
}

NavigationSystem& NavigationSystem::Ensure() {
  NavigationSystem& s = Get();
  Engine::AddSystem(&s);  // no-op when installed
  return s;
}

// DropSurface goes first because it walks agents_ to clear their crowd ids. With the index back at
// SIZE_MAX, a component that outlives the reset can be added again, and a Remove before that does
// nothing.
void NavigationSystem::ResetForTests() {
  NavigationSystem& s = Get();
  s.DropSurface();
  for (NavMeshAgent* a : s.agents_) a->systemIndex_ = SIZE_MAX;
  for (NavMeshSurface* f : s.surfaces_) f->systemIndex_ = SIZE_MAX;
  s.agents_.clear();
  s.surfaces_.clear();
}

// Components stay registered, but unlike in Build the agents' walks are dropped, not kept as
// requests. The crowd was initialised on mesh_, so it is shut down first.
void NavigationSystem::DropSurface() {
  for (NavMeshAgent* a : agents_) {
    a->id_ = NavAgentId{};
    a->pending_ = a->hasDestination_ = false;
  }
  crowd_.Shutdown();
  mesh_.Shutdown();
  built_ = false;
}

bool NavigationSystem::Build(const NavMeshSettings& settings, const NavBuildInput& input) {
  if (!mesh_.IsInitialized() || !SameVoxels(settings, mesh_.Settings())) {
    // A new mesh: agents leave the crowd and come back with their walks kept as requests.
    for (NavMeshAgent* a : agents_) {
      if (a->id_.IsNull()) continue;
      // Both queries need the id and the live crowd, so they come before either is cleared;
      // pending_ carries the walk over to the loop after the rebuild.
      if (crowd_.HasPath(a->id_) || crowd_.IsPathPending(a->id_)) a->pending_ = true;
      a->id_ = NavAgentId{};
      a->hasDestination_ = false;
    }
    crowd_.Shutdown();
    built_ = false;
    if (!mesh_.Init(settings) || !crowd_.Init(mesh_, kMaxAgents, kMaxAgentRadius)) return false;
  }
  const bool ok = mesh_.Rebuild(input);
  built_ = true;
  for (size_t i = 0; i < agents_.size(); ++i)
    if (agents_[i]->pending_) agents_[i]->PreUpdate();
  return ok;
}

void NavigationSystem::Add(NavMeshAgent& agent) {
  if (agent.systemIndex_ != SIZE_MAX) return;
  agent.systemIndex_ = agents_.size();
  agents_.push_back(&agent);
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
  if (agent.systemIndex_ >= agents_.size() || agents_[agent.systemIndex_] != &agent) return;
  agent.Leave();
  // Swap removal: the agents' order does not matter.
  const size_t i = agent.systemIndex_;
  agents_[i] = agents_.back();
  // Removing A from A, B, C leaves C, B, and C takes index 0. When the agent is itself the last,
  // this writes its old index back, so SIZE_MAX must be set afterwards.
  agents_[i]->systemIndex_ = i;
  agents_.pop_back();
  agent.systemIndex_ = SIZE_MAX;
}

void NavigationSystem::Add(NavMeshSurface& surface) {
  if (surface.systemIndex_ != SIZE_MAX) return;
  surface.systemIndex_ = surfaces_.size();
  surfaces_.push_back(&surface);
}

void NavigationSystem::Remove(NavMeshSurface& surface) {
  const size_t i = surface.systemIndex_;
  if (i >= surfaces_.size() || surfaces_[i] != &surface) return;
  // Ordered removal: the last enabled surface is the active one.
  surfaces_.erase(surfaces_.begin() + static_cast<std::ptrdiff_t>(i));
  for (size_t k = i; k < surfaces_.size(); ++k) surfaces_[k]->systemIndex_ = k;
  surface.systemIndex_ = SIZE_MAX;
}

// The order matters: PreUpdate brings each agent's state to the crowd before it steps, and
// PostUpdate follows the step. At a frame time of zero the crowd stands still, but both passes
// still run.
void NavigationSystem::OnAfterFrame() {
  if (!built_) return;
  for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->PreUpdate();
  const float dt = Time::deltaTime();
  if (dt > 0.0f) crowd_.Update(dt);
  for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->PostUpdate();
}

void NavigationSystem::OnSceneUnload() { DropSurface(); }

}  // namespace eng
