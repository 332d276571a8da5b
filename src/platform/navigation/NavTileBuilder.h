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
// bounds. Tiles form a fixed grid from the world origin, tileCells × cellSize wide, so that
// a tile whose own input did not change builds to the same result and need not be rebuilt.
class NavTileBuilder {
 public:
  NavTileBuilder(const NavMeshSettings& settings, const NavBuildInput& input);

  bool Empty() const { return areas_.empty(); }
  float TileWidth() const;
  // The tiles covering every floor (inclusive); only meaningful when not Empty.
  void TileRange(int& minX, int& minZ, int& maxX, int& maxZ) const;
  // A fingerprint of everything that shapes tile (tx, tz): the items within its reach.
  uint64_t TileHash(int tx, int tz) const;
  // Builds tile (tx, tz). False (logged) when a build stage fails.
  bool Build(int tx, int tz, NavTileData& out) const;

 private:
  struct Bounds {
    float minX, minZ, maxX, maxZ;
  };
  Bounds Reach(int tx, int tz) const;  // the tile widened by its border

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
