// The navigation surface: a tiled Detour mesh rebuilt where its input changed, and queries.
#include "platform/navigation/NavMesh.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include <DetourAlloc.h>
#include <glm/geometric.hpp>

#include "platform/Log.h"
#include "platform/navigation/internal/NavMeshImpl.h"
#include "platform/navigation/NavTileBuilder.h"

namespace eng {
namespace {

// Detour packs a salt, a tile index and a polygon index into 32 bits; the salt needs 10.
constexpr int kRefBitsForTilesAndPolys = 22;

// The smallest number of bits that can number count items: 1 needs 0, 1000 and 1024 both need 10.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Gives polygons the bits that tile indices leave over: 1024 tiles take 10 of the 22, leaving 12
// bits or 4096 polygons per tile. Init and Rebuild must both use this value.
int MaxPolysPerTile(int maxTiles) { return 1 << (kRefBitsForTilesAndPolys - BitsFor(maxTiles)); }

// Each test states what must hold, so a NaN fails it. The cap of 4096 tiles leaves at least 10
// bits, or 1024 polygons, per tile.
bool ValidSettings(const NavMeshSettings& s) {
  return s.agentRadius > 0.0f && s.agentHeight > 0.0f && s.maxClimb >= 0.0f &&
         s.maxSlope >= 0.0f && s.maxSlope <= 90.0f && s.cellSize > 0.0f && s.cellHeight > 0.0f &&
         s.minIslandArea >= 0.0f && s.mergeRegionArea >= 0.0f && s.maxEdgeLength >= 0.0f &&
         s.maxEdgeError >= 0.0f && s.queryExtents.x > 0.0f && s.queryExtents.y > 0.0f &&
         s.queryExtents.z > 0.0f && s.maxSearchNodes >= 1 && s.maxSearchNodes <= 65535 &&
         s.tileCells >= 16 && s.tileCells <= 1024 && s.maxTiles >= 1 && s.maxTiles <= 4096 &&
         s.agentRadius / s.cellSize < 255.0f;
}

}  // namespace

NavMesh::Impl::~Impl() { Free(); }

// Returns to the state before Init. The query goes first because it refers to the mesh. The
// version is left alone, so a later build still gets a number that differs from the earlier ones.
void NavMesh::Impl::Free() {
  dtFreeNavMeshQuery(query);
  query = nullptr;
  dtFreeNavMesh(nav);  // frees the tile data too
  nav = nullptr;
  tiles.clear();
  polyCount = 0;
  rebuiltTiles = 0;
}

// Finds the surface point nearest p inside a box around it. Returns 0 and leaves nearest and
// overPoly untouched when there is none or before Init.
dtPolyRef NavMesh::Impl::FindNearest(const glm::vec3& p, const glm::vec3& halfExtents,
                                     glm::vec3& nearest, bool* overPoly) const {
  if (!query) return 0;
  dtPolyRef ref = 0;
  float found[3];
  bool over = false;
  const dtStatus status = query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, found, &over);
  // Finding nothing in the box is not a failed status, so the reference has to be tested as well.
  if (dtStatusFailed(status) || ref == 0) return 0;
  nearest = glm::vec3(found[0], found[1], found[2]);
  if (overPoly) *overPoly = over;
  return ref;
}

// Pulls the polygon corridor into a straight path and adds up its segments. -1 means no path, as 0
// is a valid length. The corners go into the buffer CalculatePath also uses, so calls on one mesh
// must not overlap.
float NavMesh::Impl::CorridorLength(const glm::vec3& start, const glm::vec3& end,
                                    const dtPolyRef* corridor, int count) const {
  int corners = 0;
  const dtStatus status = query->findStraightPath(&start.x, &end.x, corridor, count, straight,
                                                  nullptr, nullptr, &corners, NavPath::kMaxCorners);
  if (dtStatusFailed(status) || corners == 0) return -1.0f;
  float length = 0.0f;
  for (int i = 1; i < corners; ++i) {
    const float* a = &straight[(i - 1) * 3];
    const float* b = &straight[i * 3];
    length += glm::distance(glm::vec3(a[0], a[1], a[2]), glm::vec3(b[0], b[1], b[2]));
  }
  return length;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

// Sets up an empty surface; Rebuild fills it. The old surface is freed before the settings are
// checked, so a refused Init leaves the mesh uninitialised.
bool NavMesh::Init(const NavMeshSettings& settings) {
  Impl& m = *impl_;
  m.Free();
  if (!ValidSettings(settings)) {
    Log::Error("navigation mesh settings out of range");
    return false;
  }
  m.settings = settings;
  m.nav = dtAllocNavMesh();
  m.query = dtAllocNavMeshQuery();
  dtNavMeshParams params{};
  // The origin comes from the tile builder so that tile (x, z) covers the same ground in the mesh
  // as in the builder.
  params.orig[0] = NavTileBuilder::GridOrigin(settings);
  params.orig[2] = NavTileBuilder::GridOrigin(settings);
  // Tiles are square, and tileHeight is their extent along z, not upwards: 64 cells of 0.25 make a
  // side of 16 units.
  params.tileWidth = static_cast<float>(settings.tileCells) * settings.cellSize;
  params.tileHeight = params.tileWidth;
  params.maxTiles = settings.maxTiles;
  params.maxPolys = MaxPolysPerTile(settings.maxTiles);
  if (!m.nav || !m.query || dtStatusFailed(m.nav->init(&params)) ||
      dtStatusFailed(m.query->init(m.nav, settings.maxSearchNodes))) {
    m.Free();
    Log::Error("navigation mesh could not be allocated");
    return false;
  }
  return true;
}

void NavMesh::Shutdown() { impl_->Free(); }
bool NavMesh::IsInitialized() const { return impl_->nav != nullptr; }
const NavMeshSettings& NavMesh::Settings() const { return impl_->settings; }
uint32_t NavMesh::BuildVersion() const { return impl_->version; }
int NavMesh::PolygonCount() const { return impl_->polyCount; }

// Counts only tiles present in the mesh; closed tiles are recorded too, but with reference 0.
int NavMesh::TileCount() const {
  int count = 0;
  for (const auto& entry : impl_->tiles) count += entry.second.ref != 0;
  return count;
}

int NavMesh::RebuiltTileCount() const { return impl_->rebuiltTiles; }

// Works in two phases: build the tiles whose hash changed, then swap them in. Until the second
// phase starts the mesh is untouched and the new tile data belongs to this function, so each early
// return there must free it.
bool NavMesh::Rebuild(const NavBuildInput& input) {
  Impl& m = *impl_;
  m.rebuiltTiles = 0;
  if (!m.nav) {
    Log::Error("navigation mesh rebuilt before Init");
    return false;
  }
  // Build every changed tile first, so that a failure leaves the surface as it was.
  struct Change {
    int x, z;
    uint64_t hash;
    NavTileData data;
  };
  std::vector<Change> changes;
  auto discard = [&changes] {
    for (Change& c : changes) dtFree(c.data.data);
  };
  // The tiles in the input's range. It stays empty when the builder has nothing to build, and the
  // commit then drops every tile.
  std::unordered_set<uint64_t> wanted;
  const NavTileBuilder builder(m.settings, input);
  if (!builder.Empty()) {
    int minX, minZ, maxX, maxZ;
    builder.TileRange(minX, minZ, maxX, maxZ);
    // Counts the whole rectangle of tiles, closed ones included: x from -2 to 1 and z from 0 to 2
    // make 4 * 3 = 12. The 64-bit sums keep a very wide range from overflowing.
    if ((static_cast<int64_t>(maxX) - minX + 1) * (static_cast<int64_t>(maxZ) - minZ + 1) > m.settings.maxTiles) {
      Log::Error("navigation build failed: the floors need more tiles than maxTiles");
      return false;
    }
    const int maxPolys = MaxPolysPerTile(m.settings.maxTiles);
    for (int z = minZ; z <= maxZ; ++z) {
      for (int x = minX; x <= maxX; ++x) {
        const uint64_t key = Impl::TileKey(x, z);
        wanted.insert(key);
        const uint64_t hash = builder.TileHash(x, z);
        const auto old = m.tiles.find(key);
        // An equal hash means the tile's input is unchanged, so the tile in the mesh stays.
        if (old != m.tiles.end() && old->second.hash == hash) continue;
        Change c{x, z, hash, {}};
        // A closed tile (no floor, or under a locked room's cover) is recorded as empty unbuilt.
        const bool built = builder.TileIsClosed(x, z) || builder.Build(x, z, c.data);
        // A polygon index beyond the limit would not fit the bits left for it in a reference.
        if (built && c.data.polyCount > maxPolys) {
          dtFree(c.data.data);
          Log::Error("navigation build failed: too many polygons in a tile");
        }
        if (!built || c.data.polyCount > maxPolys) {
          discard();
          return false;
        }
        changes.push_back(c);
      }
    }
  }
  // Commit: drop the tiles no floor covers any more, then swap in the rebuilt ones.
  for (auto it = m.tiles.begin(); it != m.tiles.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    // Recorded empty tiles have no reference and nothing in the mesh to remove.
    if (it->second.ref) m.nav->removeTile(it->second.ref, nullptr, nullptr);
    m.polyCount -= it->second.polyCount;
    it = m.tiles.erase(it);
    ++m.rebuiltTiles;
  }
  bool ok = true;
  for (Change& c : changes) {
    // Creates an empty entry for a tile not seen before, so new and changed tiles share the steps
    // below.
    Impl::Tile& tile = m.tiles[Impl::TileKey(c.x, c.z)];
    // The old tile has to go first, as the mesh does not accept a second one at the same place.
    if (tile.ref) m.nav->removeTile(tile.ref, nullptr, nullptr);
    m.polyCount -= tile.polyCount;
    // Recorded before the data check so that a closed tile keeps its hash and is skipped next time
    // while its input stays the same.
    tile = Impl::Tile{0, c.hash, 0};
    ++m.rebuiltTiles;
    if (!c.data.data) continue;
    // With this flag the mesh owns the data once it accepts the tile; after a refusal it is still
    // ours to free.
    if (dtStatusFailed(m.nav->addTile(c.data.data, c.data.size, DT_TILE_FREE_DATA, 0, &tile.ref))) {
      dtFree(c.data.data);
      tile = Impl::Tile{};
      Log::Error("navigation build failed: tile not accepted");
      ok = false;
      continue;
    }
    tile.polyCount = c.data.polyCount;
    m.polyCount += tile.polyCount;
  }
  // Raised even if a tile was refused, since the surface changed anyway. A rebuild that changes
  // nothing keeps the version, so crowds do not re-add their agents.
  if (m.rebuiltTiles > 0) ++m.version;
  return ok;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
  const Impl& m = *impl_;
  path.Clear();
  glm::vec3 start;
  glm::vec3 end;
  const dtPolyRef startRef = m.FindNearest(from, m.settings.queryExtents, start);
  const dtPolyRef endRef = m.FindNearest(to, m.settings.queryExtents, end);
  if (!startRef || !endRef) return false;
  int polyCount = 0;
  const dtStatus status = m.query->findPath(startRef, endRef, &start.x, &end.x, &m.filter, m.polys,
                                            &polyCount, Impl::kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return false;
  // When the goal cannot be reached, the search returns the way to the polygon closest to it, so a
  // last polygon other than the goal's marks a partial path.
  const bool partial = m.polys[polyCount - 1] != endRef;
  if (partial) {
    float closest[3];
    if (dtStatusFailed(m.query->closestPointOnPoly(m.polys[polyCount - 1], &end.x, closest, nullptr)))
      return false;
    // The end must lie on the last polygon of the corridor, so the goal is replaced by the nearest
    // point there.
    end = glm::vec3(closest[0], closest[1], closest[2]);
  }
  int corners = 0;
  if (dtStatusFailed(m.query->findStraightPath(&start.x, &end.x, m.polys, polyCount, m.straight,
                                               nullptr, nullptr, &corners, NavPath::kMaxCorners)) ||
      corners == 0)
    return false;
  for (int i = 0; i < corners; ++i)
    path.corners.emplace_back(m.straight[i * 3], m.straight[i * 3 + 1], m.straight[i * 3 + 2]);
  // Set only on success; on the failing returns the path stays as Clear left it.
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

bool NavMesh::SamplePosition(const glm::vec3& position, float maxDistance,
                             glm::vec3& onSurface) const {
  // Written as a negation so that NaN is refused along with zero and negative distances.
  if (!(maxDistance > 0.0f)) return false;
  glm::vec3 nearest;
  if (!impl_->FindNearest(position, glm::vec3(maxDistance), nearest)) return false;
  // The search covers a box, whose corners reach farther than maxDistance: with 1, a point offset
  // by (1, 1, 0) is found but lies 1.41 away.
  if (glm::distance(nearest, position) > maxDistance) return false;
  onSurface = nearest;
  return true;
}

bool NavMesh::IsOnMesh(const glm::vec3& position) const {
  const Impl& m = *impl_;
  // One cell sideways and an agent's height up and down: enough to find the floor under the point
  // without accepting one beside it.
  const glm::vec3 extents(m.settings.cellSize, m.settings.agentHeight, m.settings.cellSize);
  glm::vec3 nearest;
  bool over = false;
  if (!m.FindNearest(position, extents, nearest, &over)) return false;
  // Points on a border (such as those the surface queries return) count as on the surface.
  constexpr float kBorderTolerance = 1e-3f;
  const bool inside = over || std::hypot(nearest.x - position.x, nearest.z - position.z) <= kBorderTolerance;
  // The search goes by the polygons' bounds, so the height difference of the point found is
  // checked on its own.
  return inside && std::fabs(nearest.y - position.y) <= m.settings.agentHeight;
}

}  // namespace eng
