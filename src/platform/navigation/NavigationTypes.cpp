// Registers the navigation components, their authored fields and operations.
#include "platform/navigation/NavigationTypes.h"

#include <cstdint>
#include <vector>

#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Templates.h"
#include "platform/navigation/NavTileBuilder.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshFloor.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"

namespace eng {

// The table pairs each authored name with its value. It is built on the first call and lives until
// exit, so the returned reference stays valid.
template <>
const std::vector<std::pair<std::string, NavMeshObstacleShape>>& EnumInfo<NavMeshObstacleShape>::Values() {
  static const std::vector<std::pair<std::string, NavMeshObstacleShape>> v{
      {"Box", NavMeshObstacleShape::Box}, {"Capsule", NavMeshObstacleShape::Capsule}};
  return v;
}

template <>
const std::vector<std::pair<std::string, NavCollectObjects>>& EnumInfo<NavCollectObjects>::Values() {
  static const std::vector<std::pair<std::string, NavCollectObjects>> v{
      {"All", NavCollectObjects::All}, {"Children", NavCollectObjects::Children}};
  return v;
}

namespace {
// Floor and obstacle sizes and offsets stay modest so that the tile grid they span stays small.
constexpr double kSizeLimit = 10000.0;
}  // namespace

// Each Range applies to the Field just before it. The lower limits of cellSize, cellHeight and
// tileCells stay above zero because the tile builder divides by the cell sizes and by the tile
// width made from them.
void RegisterNavigationTypes(Registry& r) {
  r.Component<NavMeshSurface>("NavMeshSurface")
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Range(0.01, 100)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Range(0.01, 100)
      .Field("maxClimb", &NavMeshSurface::maxClimb)
      .Range(0, 100)
      .Field("maxSlope", &NavMeshSurface::maxSlope)
      .Range(0, 90)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Range(0.01, 10)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Range(0.01, 10)
      .Field("tileCells", &NavMeshSurface::tileCells)
      .Range(16, 1024)
      .Field("collectObjects", &NavMeshSurface::collectObjects)
      .Field("buildOnStart", &NavMeshSurface::buildOnStart)
      .Op("BuildNavMesh", &NavMeshSurface::BuildNavMesh)
      .Validate([](const NavMeshSurface& s, const DataCheck& check) {
        // Recast measures an agent's clearance in cells, at most 254 of them.
        if (s.agentRadius / s.cellSize >= 254.f)
          check.Fail("cellSize", "cells too small for the agent radius (more than 254 cells across it)");
        // The floors of the loaded file must fit the surface's tiles, or the first build fails.
        const Scene& scene = s.gameObject().scene();
        if (&scene == &Templates::Store()) return;  // a template's floors are placed by its copies
        // Objects being built are not active yet: their own flags say whether they will be.
        std::vector<NavMeshFloor*> floors;
        // This choice must match the floors a build would collect, or the tile count below would
        // judge a different set.
        if (s.collectObjects == NavCollectObjects::Children)
          s.gameObject().GetComponentsInChildren(floors, /*includeInactive=*/true);
        else
          scene.FindObjectsOfType(floors, /*includeInactive=*/true);
        // One inactive ancestor is enough to make an object inactive, so the walk goes from the
        // object itself up to the root.
        auto willBeActive = [](const GameObject& o) {
          for (const Transform* t = &o.transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf()) return false;
          return true;
        };
        // Only floors are gathered: the tile range comes from floor bounds alone, so obstacles
        // could not change the count.
        NavBuildInput input;
        for (const NavMeshFloor* f : floors)
          if (f->enabled() && willBeActive(f->gameObject())) f->AppendTo(input);
        const NavMeshSettings settings = s.Settings();
        // The constructor only flattens the input and works out its bounds; no voxels are built
        // here, which keeps the check cheap.
        const NavTileBuilder builder(settings, input);
        // Without floors the bounds are still all zero and TileRange would mean nothing, so a
        // surface with no active floor passes.
        if (builder.Empty()) return;
        int minX, minZ, maxX, maxZ;
        builder.TileRange(minX, minZ, maxX, maxZ);
        // The range is inclusive, hence the + 1. With 64 cells of 0.2 a tile is 12.8 wide, so a
        // floor from -50 to 50 on both axes covers tiles -4 to 3, which is 8 by 8 or 64 tiles.
        // TileRange can return 100000000 either way for far-off floors, and the product of two
        // such spans fits 64 bits but not an int.
        const int64_t tiles = (static_cast<int64_t>(maxX) - minX + 1) * (static_cast<int64_t>(maxZ) - minZ + 1);
        if (tiles > settings.maxTiles)
          check.Fail("tileCells", "the floors span " + std::to_string(tiles) + " tiles, more than the " +
                                      std::to_string(settings.maxTiles) + " a surface holds (larger tiles or cells)");
      });
  // These ranges limit one floor by itself; whether all floors together fit the surface is left to
  // the check above.
  r.Component<NavMeshFloor>("NavMeshFloor")
      .Field("size", &NavMeshFloor::size)
      .Range(0, kSizeLimit)
      .Field("center", &NavMeshFloor::center)
      .Range(-kSizeLimit, kSizeLimit);
  r.Component<NavMeshObstacle>("NavMeshObstacle")
      .Field("shape", &NavMeshObstacle::shape)
      .Field("center", &NavMeshObstacle::center)
      .Range(-kSizeLimit, kSizeLimit)
      .Field("size", &NavMeshObstacle::size)
      .Range(0, kSizeLimit)
      .Field("radius", &NavMeshObstacle::radius)
      .Range(0, kSizeLimit)
      .Field("height", &NavMeshObstacle::height)
      .Range(0, kSizeLimit)
      .Field("carve", &NavMeshObstacle::carve);
  // Zero is accepted for every number here, unlike the surface's agentRadius and agentHeight,
  // which start at 0.01.
  r.Component<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Range(0, 1000)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Range(0, 10000)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Range(0, 100000)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Range(0, 1000)
      .Field("radius", &NavMeshAgent::radius)
      .Range(0, 100)
      .Field("height", &NavMeshAgent::height)
      .Range(0, 100)
      .Op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace eng
