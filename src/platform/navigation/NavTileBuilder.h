// The voxel build of one tile of the walkable surface into Detour data (internal to NavMesh).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/navigation/NavBuildInput.h"
#include "platform/navigation/NavMesh.h"

namespace eng {

// Detour tile data, allocated with dtAlloc; ownership passes to whoever adds it to a mesh.
struct NavTileData {
  unsigned char* data = nullptr;  // null when nothing in the tile is walkable
  int size = 0;
  int polyCount = 0;
};

// Holds one rebuild's input, flattened: the walkable triangles and the obstacles with their
// bounds. Tiles form a fixed grid, tileCells × cellSize wide, so that a tile whose own input
// did not change builds to the same result and need not be rebuilt.
class NavTileBuilder {
 public:
  NavTileBuilder(const NavMeshSettings& settings, const NavBuildInput& input);

  // The voxel grid sits half a cell off the multiples of cellSize: outlines on whole cells
  // (such as floors and obstacles at whole units with 0.2 cells) then run through cell
  // centres, where no rounding decides whether a cell is in, and a floor's voxels reach half a
  // cell past its edge on every side alike. Tile k's lower side (on x or z) lies at
  // TileEdge(k); the mesh's tile grid starts at GridOrigin.
  static float GridOrigin(const NavMeshSettings& settings);
  static float TileEdge(const NavMeshSettings& settings, int k);
  // How many cells the walkable area is eroded by to keep agentRadius clear of edges.
  static int ErodeCells(const NavMeshSettings& settings);

  bool Empty() const { return areas_.empty(); }
  float TileWidth() const;
  // The tiles covering every floor (inclusive); only meaningful when not Empty.
  void TileRange(int& minX, int& minZ, int& maxX, int& maxZ) const;
  // A fingerprint of everything that shapes tile (tx, tz): the items within its reach.
  uint64_t TileHash(int tx, int tz) const;
  // True when nothing within reach of tile (tx, tz) can be walked, so the tile builds to
  // nothing and need not be voxelised: no walkable floor lies there, or one box obstacle
  // (such as a locked room's cover) spans the whole reach at the height of every floor in it.
  bool TileIsClosed(int tx, int tz) const;
  // Builds tile (tx, tz). False (logged) when a build stage fails.
  bool Build(int tx, int tz, NavTileData& out) const;

 private:
  struct Bounds {
    float minX, minZ, maxX, maxZ;
  };
  Bounds Reach(int tx, int tz) const;  // the tile widened by its border

  // How far (in cells) floors and obstacles are pulled in, and tile sides snapped across.
  static constexpr float kInsetCells = 0.01f;

  NavMeshSettings settings_;
  std::vector<float> verts_;  // three per triangle corner
  std::vector<int> tris_;
  std::vector<unsigned char> areas_;
  std::vector<Bounds> triBounds_;
  std::vector<NavObstacle> obstacles_;
  std::vector<Bounds> obstacleBounds_;
  Bounds floorBounds_{0, 0, 0, 0};
  float minY_ = 0.0f;
  float maxY_ = 0.0f;
  int borderCells_ = 0;
};

}  // namespace eng
