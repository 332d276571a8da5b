// The navigation surface as a scene component: build settings and the rebuild operation.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/navigation/NavBuildInput.h"
#include "platform/navigation/NavMesh.h"

namespace eng {

class NavMeshFloor;
class NavMeshObstacle;

// Which objects a build reads: every active object of the scene, or this object's subtree.
enum class NavCollectObjects { All, Children };

// BuildNavMesh gathers the enabled NavMeshFloor and NavMeshObstacle components of active
// objects and rebuilds the one surface of NavigationSystem, redoing only the tiles whose
// floors or obstacles changed, so opening an area costs a few tiles, not the whole floor.
// With buildOnStart the surface is built on the component's first frame, after every
// creation hook of the loaded scene has run.
class NavMeshSurface : public Component {
 public:
  float agentRadius = 0.5f;   // > 0: clearance kept from obstacles and floor edges
  float agentHeight = 2.0f;   // > 0: lower spaces are not walkable
  float maxClimb = 0.4f;      // >= 0
  float maxSlope = 45.0f;     // 0..90 degrees
  float cellSize = 0.2f;      // > 0: horizontal voxel size; smaller is finer and slower
  float cellHeight = 0.1f;    // > 0
  int tileCells = 32;         // 16..1024 cells per tile side
  NavCollectObjects collectObjects = NavCollectObjects::All;
  bool buildOnStart = true;

  // Rebuilds the surface from the current floors and obstacles. False (logged) on failure.
  bool BuildNavMesh();
  // The settings the surface is built with (the fields above, checked).
  NavMeshSettings Settings() const;

  // The most recently enabled surface that is still enabled, or null.
  static NavMeshSurface* Active();

  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  size_t systemIndex_ = SIZE_MAX;
  NavBuildInput input_;  // reused by every build
  std::vector<NavMeshFloor*> floors_;
  std::vector<NavMeshObstacle*> obstacles_;
};

}  // namespace eng
