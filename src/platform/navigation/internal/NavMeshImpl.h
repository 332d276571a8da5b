// Internal state of NavMesh shared with NavCrowd (not a public header).
#pragma once

#include <cstdint>
#include <unordered_map>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/vec3.hpp>

#include "platform/navigation/NavMesh.h"

namespace eng {

struct NavMesh::Impl {
  static constexpr int kMaxPathPolys = 512;

  ~Impl();
  void Free();

  // The polygon nearest p within halfExtents; 0 when there is none.
  dtPolyRef FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& nearest,
                        bool* overPoly = nullptr) const;
  // Length of the corner path from start to end along a polygon corridor; -1 if it fails.
  float CorridorLength(const glm::vec3& start, const glm::vec3& end, const dtPolyRef* polys,
                       int count) const;

  NavMeshSettings settings;
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  struct Tile {
    dtTileRef ref = 0;  // 0 for a tile with nothing walkable
    uint64_t hash = 0;  // fingerprint of the input it was built from
    int polyCount = 0;
  };
  std::unordered_map<uint64_t, Tile> tiles;  // by TileKey(x, z)
  static uint64_t TileKey(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  uint32_t version = 0;
  int polyCount = 0;
  int rebuiltTiles = 0;
  // Scratch of the queries, reused so that queries never allocate.
  mutable dtPolyRef polys[kMaxPathPolys];
  mutable float straight[NavPath::kMaxCorners * 3];
};

}  // namespace eng
