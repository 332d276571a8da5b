// The navigation service of the frame loop: the surface, the crowd and the agents on it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Engine.h"
#include "platform/navigation/NavBuildInput.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"

namespace eng {

class NavMeshAgent;
class NavMeshSurface;

// One process-wide system, installed into the frame loop by the first navigation component
// that is enabled (Ensure). It owns the one surface every agent walks (built by
// NavMeshSurface::BuildNavMesh) and the crowd. After the frame hooks of every frame
// (OnAfterFrame) it moves the agents by the frame's scaled time and writes their poses to
// their transforms, so frame hooks read the positions of the previous update and their
// destinations are walked from the same frame on. A rebuild keeps every agent walking: agents
// are placed on the new surface and requests kept for a missing surface are sent. Unloading
// the scene drops the surface and the crowd.
class NavigationSystem final : public EngineSystem {
 public:
  static constexpr int kMaxAgents = 128;
  static constexpr float kMaxAgentRadius = 2.0f;

  static NavigationSystem& Get();
  static NavigationSystem& Ensure();
  // Drops the surface and the crowd and forgets every component.
  static void ResetForTests();

  // Builds the surface from input. The first build, and one with other voxel settings, makes
  // the surface and the crowd anew (agents rejoin where they stand and keep their
  // destinations); later builds redo only the tiles whose input changed. False (logged) when
  // the build fails; the previous surface then stays.
  bool Build(const NavMeshSettings& settings, const NavBuildInput& input);
  // A surface has been built since the last scene load.
  bool HasSurface() const { return built_; }
  const NavMesh& mesh() const { return mesh_; }
  NavCrowd& crowd() { return crowd_; }
  const NavCrowd& crowd() const { return crowd_; }

  // The most recently enabled surface component that is still enabled, or null.
  NavMeshSurface* ActiveSurface() const { return surfaces_.empty() ? nullptr : surfaces_.back(); }

  // Component side.
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  void Add(NavMeshSurface& surface);
  void Remove(NavMeshSurface& surface);

  SystemOrder order() const override { return SystemOrder::Simulation; }
  void OnAfterFrame() override;
  void OnSceneUnload() override;

 private:
  NavigationSystem() = default;
  void DropSurface();

  NavMesh mesh_;
  NavCrowd crowd_;
  bool built_ = false;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshSurface*> surfaces_;
};

}  // namespace eng
