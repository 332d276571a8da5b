// NavMeshSurface: gathering the floors and obstacles of active objects and the rebuild.
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/navigation/NavMeshFloor.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationSystem.h"

namespace eng {

// Collects floors and obstacles from the scene or the object's own subtree and hands them, with
// limited settings, to the navigation system for a build. OnStart runs a first build when
// buildOnStart is set; later layout changes need a call to BuildNavMesh. OnEnable registers the
// component with the system and OnDisable removes it.
NavMeshSettings NavMeshSurface::Settings() const {
  NavMeshSettings s;
  s.agentRadius = std::max(agentRadius, 0.01f);
  s.agentHeight = std::max(agentHeight, 0.01f);
  s.maxClimb = std::max(maxClimb, 0.0f);
  s.maxSlope = std::clamp(maxSlope, 0.0f, 90.0f);
  s.cellSize = std::max(cellSize, 0.01f);
  s.cellHeight = std::max(cellHeight, 0.01f);
  s.tileCells = std::clamp(tileCells, 16, 1024);
  // Clearance is at most 254 cells: coarsen the cells rather than fail the build.
  s.cellSize = std::max(s.cellSize, s.agentRadius / 254.0f);
  // For example, an agentRadius of 50.8 needs cells of at least 0.2, so a cellSize of 0.1 is
  // raised to that.
  return s;
}

bool NavMeshSurface::BuildNavMesh() {
  floors_.clear();
  obstacles_.clear();
  if (collectObjects == NavCollectObjects::Children) {
    gameObject().GetComponentsInChildren(floors_);
    gameObject().GetComponentsInChildren(obstacles_);
  } else {
    const Scene& scene = gameObject().scene();
    scene.FindObjectsOfType(floors_);
    scene.FindObjectsOfType(obstacles_);
  }
  // The input is kept between builds, so without clearing, floors and obstacles from the last one
  // would be added again.
  input_.floors.clear();
  input_.triangles.clear();
  input_.obstacles.clear();
  for (const NavMeshFloor* f : floors_)
    if (f->enabled()) f->AppendTo(input_);
  for (const NavMeshObstacle* o : obstacles_)
    if (o->enabled()) o->AppendTo(input_);
  return NavigationSystem::Ensure().Build(Settings(), input_);
}

NavMeshSurface* NavMeshSurface::Active() { return NavigationSystem::Get().ActiveSurface(); }

void NavMeshSurface::OnEnable() { NavigationSystem::Ensure().Add(*this); }

void NavMeshSurface::OnStart() {
  if (buildOnStart) BuildNavMesh();
}

void NavMeshSurface::OnDisable() { NavigationSystem::Get().Remove(*this); }

}  // namespace eng
