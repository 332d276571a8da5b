// The voxel build of one surface tile, from floors and obstacles to packed Detour data.
#include "platform/navigation/NavTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <glm/geometric.hpp>

#include "platform/Log.h"

namespace eng {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr unsigned short kWalkableFlag = 1;

struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Corner k (0..3, in order around) of a rectangle turned by yaw degrees, in the x/z plane.
glm::vec2 RectCorner(const glm::vec3& center, const glm::vec2& half, float yawDegrees, int k) {
  const float sx = (k == 1 || k == 2) ? 1.0f : -1.0f;
  const float sz = (k >= 2) ? 1.0f : -1.0f;
  const float yaw = yawDegrees * kDegToRad;
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  const float lx = sx * half.x;
  const float lz = sz * half.y;
  // Rotation about +Y: local +x goes to (cos, -sin), local +z to (sin, cos).
  return {center.x + lx * c + lz * s, center.z - lx * s + lz * c};
}

// Pulls every side of triangle abc in by inset (world units): scaled about its incentre, each
// side moves toward the centre by exactly that much. A side lying on a voxel cell boundary then
// no longer reaches into the next cell by a rounding error. Triangles too thin for it stay whole.
void InsetTriangle(glm::vec3& a, glm::vec3& b, glm::vec3& c, float inset) {
  const float la = glm::distance(b, c);
  const float lb = glm::distance(c, a);
  const float lc = glm::distance(a, b);
  const float perimeter = la + lb + lc;
  if (!(perimeter > 0.0f)) return;
  const float inradius = glm::length(glm::cross(b - a, c - a)) / perimeter;
  if (inradius <= 2.0f * inset) return;
  const glm::vec3 centre = (la * a + lb * b + lc * c) / perimeter;
  const float k = 1.0f - inset / inradius;
  a = centre + (a - centre) * k;
  b = centre + (b - centre) * k;
  c = centre + (c - centre) * k;
}

// Puts x exactly on whichever of the edges lo, hi it lies within tolerance of.
void SnapToEdge(float& x, float lo, float hi, float tolerance) {
  if (std::fabs(x - lo) <= tolerance) x = lo;
  if (std::fabs(x - hi) <= tolerance) x = hi;
}

// FNV-1a over raw bytes.
void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

bool Fail(const char* stage) {
  Log::Error(std::string("navigation build failed: ") + stage);
  return false;
}

}  // namespace

NavTileBuilder::NavTileBuilder(const NavMeshSettings& s, const NavBuildInput& input)
    : settings_(s), obstacles_(input.obstacles) {
  const float minNormalY = std::cos(s.maxSlope * kDegToRad) - 1e-4f;
  const float inset = kInsetCells * s.cellSize;
  auto add = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    InsetTriangle(a, b, c, inset);
    const int base = static_cast<int>(verts_.size() / 3);
    for (const glm::vec3& v : {a, b, c}) verts_.insert(verts_.end(), {v.x, v.y, v.z});
    tris_.insert(tris_.end(), {base, base + 1, base + 2});
    const glm::vec3 e0 = b - a;
    const glm::vec3 e1 = c - a;
    const glm::vec3 n(e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x);
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    areas_.push_back(len > 0.0f && std::fabs(n.y) / len >= minNormalY ? RC_WALKABLE_AREA : RC_NULL_AREA);
    triBounds_.push_back({std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                          std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
  };
  for (const NavFloorRect& f : input.floors) {
    glm::vec3 corner[4];
    for (int k = 0; k < 4; ++k) {
      const glm::vec2 p = RectCorner(f.center, f.halfExtents, f.rotation, k);
      corner[k] = glm::vec3(p.x, f.center.y, p.y);
    }
    add(corner[0], corner[1], corner[2]);
    add(corner[0], corner[2], corner[3]);
  }
  for (const NavTriangle& t : input.triangles) add(t.a, t.b, t.c);

  // A cell is blocked when its centre lies inside an obstacle; pulling the footprint in a
  // little makes a centre on its outline count as free whatever the rounding, the same way a
  // cell on a floor's outline counts as floor.
  for (NavObstacle& o : obstacles_) {
    o.halfExtents = glm::max(o.halfExtents - inset, glm::vec2(0.0f));
    o.radius = std::max(o.radius - inset, 0.0f);
  }
  for (const NavObstacle& o : obstacles_) {
    if (o.shape == NavObstacleShape::Circle) {
      obstacleBounds_.push_back({o.center.x - o.radius, o.center.z - o.radius, o.center.x + o.radius,
                                 o.center.z + o.radius});
      continue;
    }
    Bounds b{o.center.x, o.center.z, o.center.x, o.center.z};
    for (int k = 0; k < 4; ++k) {
      const glm::vec2 p = RectCorner(o.center, o.halfExtents, o.rotation, k);
      b = {std::min(b.minX, p.x), std::min(b.minZ, p.y), std::max(b.maxX, p.x), std::max(b.maxZ, p.y)};
    }
    obstacleBounds_.push_back(b);
  }

  if (areas_.empty()) return;
  floorBounds_ = triBounds_.front();
  minY_ = maxY_ = verts_[1];
  for (const Bounds& b : triBounds_) {
    floorBounds_ = {std::min(floorBounds_.minX, b.minX), std::min(floorBounds_.minZ, b.minZ),
                    std::max(floorBounds_.maxX, b.maxX), std::max(floorBounds_.maxZ, b.maxZ)};
  }
  for (size_t i = 1; i < verts_.size(); i += 3) {
    minY_ = std::min(minY_, verts_[i]);
    maxY_ = std::max(maxY_, verts_[i]);
  }
  borderCells_ = ErodeCells(s) + 3;
}

int NavTileBuilder::ErodeCells(const NavMeshSettings& s) {
  // The voxels of a floor reach half a cell past an outline on a whole cell (see GridOrigin),
  // so the erosion covers that half cell as well as the radius. The slack keeps a radius of
  // an odd number of half cells (0.5 with 0.2 cells) from rounding up to one cell more.
  return static_cast<int>(std::ceil(s.agentRadius / s.cellSize + 0.5f - 1e-3f));
}

float NavTileBuilder::GridOrigin(const NavMeshSettings& s) { return -0.5f * s.cellSize; }

float NavTileBuilder::TileEdge(const NavMeshSettings& s, int k) {
  return static_cast<float>(k) * static_cast<float>(s.tileCells) * s.cellSize + GridOrigin(s);
}

float NavTileBuilder::TileWidth() const {
  return static_cast<float>(settings_.tileCells) * settings_.cellSize;
}

void NavTileBuilder::TileRange(int& minX, int& minZ, int& maxX, int& maxZ) const {
  const double w = TileWidth();
  const double origin = GridOrigin(settings_);
  // Far-off or non-finite floors give a range the tile limit rejects, never an int overflow.
  auto tile = [&](float coord, int farOff) {
    const double t = std::floor((static_cast<double>(coord) - origin) / w);
    return std::isfinite(t) && std::abs(t) < 1e8 ? static_cast<int>(t) : farOff;
  };
  minX = tile(floorBounds_.minX, -100000000);
  minZ = tile(floorBounds_.minZ, -100000000);
  maxX = tile(floorBounds_.maxX, 100000000);
  maxZ = tile(floorBounds_.maxZ, 100000000);
}

NavTileBuilder::Bounds NavTileBuilder::Reach(int tx, int tz) const {
  const float border = static_cast<float>(borderCells_) * settings_.cellSize;
  return {TileEdge(settings_, tx) - border, TileEdge(settings_, tz) - border,
          TileEdge(settings_, tx + 1) + border, TileEdge(settings_, tz + 1) + border};
}

uint64_t NavTileBuilder::TileHash(int tx, int tz) const {
  const Bounds r = Reach(tx, tz);
  auto overlaps = [&](const Bounds& b) {
    return b.minX <= r.maxX && b.maxX >= r.minX && b.minZ <= r.maxZ && b.maxZ >= r.minZ;
  };
  uint64_t h = 14695981039346656037ull;
  Mix(h, &minY_, sizeof minY_);  // the voxel grid's base height
  Mix(h, &maxY_, sizeof maxY_);
  for (size_t i = 0; i < areas_.size(); ++i) {
    if (!overlaps(triBounds_[i])) continue;
    Mix(h, &verts_[i * 9], 9 * sizeof(float));
    Mix(h, &areas_[i], 1);
  }
  for (size_t i = 0; i < obstacles_.size(); ++i) {
    if (!overlaps(obstacleBounds_[i])) continue;
    const NavObstacle& o = obstacles_[i];
    const float fields[9] = {static_cast<float>(o.shape), o.center.x, o.center.z, o.halfExtents.x,
                             o.halfExtents.y, o.radius, o.rotation, o.minY, o.maxY};
    Mix(h, fields, sizeof fields);
  }
  return h;
}

bool NavTileBuilder::TileIsClosed(int tx, int tz) const {
  const Bounds r = Reach(tx, tz);
  auto overlaps = [&](const Bounds& b) {
    return b.minX <= r.maxX && b.maxX >= r.minX && b.minZ <= r.maxZ && b.maxZ >= r.minZ;
  };
  // The height range of the walkable floors within reach.
  bool any = false;
  float lowY = 0.0f, highY = 0.0f;
  for (size_t i = 0; i < areas_.size(); ++i) {
    if (areas_[i] != RC_WALKABLE_AREA || !overlaps(triBounds_[i])) continue;
    for (int k = 0; k < 3; ++k) {
      const float y = verts_[i * 9 + static_cast<size_t>(k) * 3 + 1];
      lowY = any ? std::min(lowY, y) : y;
      highY = any ? std::max(highY, y) : y;
      any = true;
    }
  }
  if (!any) return true;
  const NavMeshSettings& s = settings_;
  const float corners[4][2] = {{r.minX, r.minZ}, {r.maxX, r.minZ}, {r.maxX, r.maxZ}, {r.minX, r.maxZ}};
  for (const NavObstacle& o : obstacles_) {
    if (o.shape != NavObstacleShape::Box) continue;
    // A cell of voxel height either way of the blocked band stays out of doubt.
    if (!(o.minY - s.agentHeight + s.cellHeight < lowY && highY < o.maxY - s.cellHeight)) continue;
    const float yaw = o.rotation * kDegToRad;
    const float c = std::cos(yaw), sn = std::sin(yaw);
    bool covers = true;
    for (const auto& p : corners) {
      // Into the box's own axes (the inverse of RectCorner's turn).
      const float dx = p[0] - o.center.x, dz = p[1] - o.center.z;
      const float lx = dx * c - dz * sn, lz = dx * sn + dz * c;
      if (std::fabs(lx) > o.halfExtents.x || std::fabs(lz) > o.halfExtents.y) {
        covers = false;
        break;
      }
    }
    if (covers) return true;
  }
  return false;
}

bool NavTileBuilder::Build(int tx, int tz, NavTileData& out) const {
  out = NavTileData{};
  if (areas_.empty()) return true;
  const NavMeshSettings& s = settings_;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = ErodeCells(s);
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxEdgeError;
  cfg.minRegionArea = static_cast<int>(s.minIslandArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileCells;
  cfg.borderSize = borderCells_;
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.width;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  const Bounds reach = Reach(tx, tz);
  // Voxel tops round up to the next cell: with the grid base half a cell below the lowest
  // floor, floors come out half a cell high, which is taken off again when the tile is
  // packed, so floors at whole cells from the lowest one keep their own height.
  const float lift = 0.5f * s.cellHeight;
  cfg.bmin[0] = reach.minX;
  cfg.bmin[1] = minY_ - lift;
  cfg.bmin[2] = reach.minZ;
  cfg.bmax[0] = reach.maxX;
  cfg.bmax[1] = maxY_ + s.agentHeight + s.cellHeight;
  cfg.bmax[2] = reach.maxZ;

  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch))
    return Fail("heightfield");
  if (!rcRasterizeTriangles(&ctx, verts_.data(), static_cast<int>(verts_.size() / 3), tris_.data(),
                            areas_.data(), static_cast<int>(areas_.size()), *solid, cfg.walkableClimb))
    return Fail("rasterisation");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail("compact heightfield");
  solid.reset();

  // Obstacles cut their footprint out of every floor whose standing space they reach; the
  // erosion below then keeps agents a radius away from the cut, as from floor edges.
  for (const NavObstacle& o : obstacles_) {
    const float lowestFloor = o.minY - s.agentHeight;
    if (o.shape == NavObstacleShape::Circle) {
      const float base[3] = {o.center.x, lowestFloor, o.center.z};
      rcMarkCylinderArea(&ctx, base, o.radius, o.maxY - lowestFloor, RC_NULL_AREA, *chf);
    } else {
      float poly[12];
      for (int k = 0; k < 4; ++k) {
        const glm::vec2 p = RectCorner(o.center, o.halfExtents, o.rotation, k);
        poly[k * 3 + 0] = p.x;
        poly[k * 3 + 1] = o.minY;
        poly[k * 3 + 2] = p.y;
      }
      rcMarkConvexPolyArea(&ctx, poly, 4, lowestFloor, o.maxY, RC_NULL_AREA, *chf);
    }
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("erosion");
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail("distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail("regions");

  std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                    *contours, RC_CONTOUR_TESS_WALL_EDGES))
    return Fail("contours");
  if (contours->nconts == 0) return true;
  std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh))
    return Fail("polygons");
  if (mesh->npolys == 0) return true;
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail))
    return Fail("detail mesh");
  for (int i = 0; i < mesh->npolys; ++i)
    mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  // Neighbouring tiles meet only where their sides coincide exactly: a hairline between them
  // lies in no polygon, and an agent stepping into it cannot move on. Each tile works its
  // side coordinates out from its own grid with its own rounding, so vertices on a side are
  // put on the one value both tiles compute for it.
  const float edgeMinX = TileEdge(s, tx);
  const float edgeMaxX = TileEdge(s, tx + 1);
  const float edgeMinZ = TileEdge(s, tz);
  const float edgeMaxZ = TileEdge(s, tz + 1);
  const float snap = kInsetCells * s.cellSize;
  for (int i = 0; i < detail->nverts; ++i) {
    float* v = &detail->verts[i * 3];
    v[1] -= lift;
    SnapToEdge(v[0], edgeMinX, edgeMaxX, snap);
    SnapToEdge(v[2], edgeMinZ, edgeMaxZ, snap);
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof params);
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  params.tileX = tx;
  params.tileY = tz;
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.bmin[1] -= lift;
  params.bmax[1] -= lift;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return Fail("tile data");
  // The polygon vertices follow the header in the packed data (as the mesh reads them).
  auto* verts = reinterpret_cast<float*>(out.data + dtAlign4(static_cast<int>(sizeof(dtMeshHeader))));
  for (int i = 0; i < params.vertCount; ++i) {
    SnapToEdge(verts[i * 3 + 0], edgeMinX, edgeMaxX, snap);
    SnapToEdge(verts[i * 3 + 2], edgeMinZ, edgeMaxZ, snap);
  }
  out.polyCount = mesh->npolys;
  return true;
}

}  // namespace eng
