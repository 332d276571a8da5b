// The navigation surface: built from floors and obstacles, rebuilt on request, path queries.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/navigation/NavBuildInput.h"
#include "platform/navigation/NavPath.h"

namespace eng {

// How the surface is voxelised. Lengths in world units, angles in degrees. The surface is
// built for one agent size: every agent walks the same surface, which keeps agentRadius
// clear of obstacles and floor edges.
struct NavMeshSettings {
  float agentRadius = 0.5f;   // > 0
  float agentHeight = 2.0f;   // > 0; spaces lower than this are not walkable
  float maxClimb = 0.4f;      // >= 0; steps up to this height are walkable
  float maxSlope = 45.0f;     // 0..90
  float cellSize = 0.2f;      // > 0; horizontal voxel size: smaller is finer and slower
  float cellHeight = 0.1f;    // > 0
  float minIslandArea = 1.0f;   // walkable islands smaller than this (square units) are dropped
  float mergeRegionArea = 16.0f;  // regions smaller than this merge into neighbours
  float maxEdgeLength = 12.0f;  // polygon edges along borders are split above this length
  float maxEdgeError = 1.3f;    // in cells: how far a border may stray from the voxel outline
  // The surface is a grid of square tiles this many cells wide; a rebuild redoes only the
  // tiles whose floors or obstacles (within reach) changed. The voxel grid lies half a cell
  // off the multiples of cellSize, so that outlines on whole cells run through cell centres;
  // the walkable edge lies inside them by agentRadius rounded up to an odd number of half
  // cells. Tile sides therefore lie at k × tileCells × cellSize − cellSize / 2.
  int tileCells = 32;  // 16..1024
  int maxTiles = 1024;  // 1..4096: the most tiles the floors may cover
  // How far from the surface a path end or destination may lie and still be used (it is
  // moved to the nearest surface point), per axis.
  glm::vec3 queryExtents{2.0f, 2.0f, 2.0f};
  int maxSearchNodes = 2048;  // path search limit, 1..65535
};

// Owns the Detour mesh. Init once, Rebuild whenever the walkable layout changes (an area
// opens), query any time. Queries before the first Rebuild find nothing.
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Allocates the mesh and the query object; false (logged) on failure or bad settings.
  // Calling it again drops the surface and invalidates crowds built on this mesh.
  bool Init(const NavMeshSettings& settings = {});
  void Shutdown();
  bool IsInitialized() const;
  const NavMeshSettings& Settings() const;

  // Replaces the surface by one built from input, rebuilding only the tiles whose share of
  // the input changed. Allocates while it runs; meant for layout changes such as an area
  // opening, and for the first build at load. An input with nothing walkable leaves an empty
  // surface. Returns false (logged) if a tile fails to build or the floors need more than
  // maxTiles tiles; the previous surface then stays whole. Agents of a NavCrowd on this mesh
  // are placed on the new surface at their next crowd operation.
  bool Rebuild(const NavBuildInput& input);
  // Increases with every Rebuild that changed the surface.
  uint32_t BuildVersion() const;
  int PolygonCount() const;
  int TileCount() const;
  // Tiles built (or removed) by the last Rebuild.
  int RebuiltTileCount() const;

  // The path from the surface point nearest `from` to the one nearest `to` (both searched
  // within queryExtents). Returns false and clears path when either end is off the surface;
  // otherwise fills path (Complete, or Partial when `to` is unreachable) and returns true.
  // No allocation.
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;

  // The surface point nearest position, if there is one within maxDistance (> 0).
  bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& onSurface) const;

  // True when position lies over (or under) the surface within the agent height vertically.
  bool IsOnMesh(const glm::vec3& position) const;

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
