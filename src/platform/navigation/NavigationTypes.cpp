// Registers the navigation components, their authored fields and operations.
#include "platform/navigation/NavigationTypes.h"

#include "platform/Registry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshFloor.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"

namespace eng {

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

void RegisterNavigationTypes(Registry& r) {
  r.Component<NavMeshSurface>("NavMeshSurface")
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("maxClimb", &NavMeshSurface::maxClimb)
      .Field("maxSlope", &NavMeshSurface::maxSlope)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("tileCells", &NavMeshSurface::tileCells)
      .Field("collectObjects", &NavMeshSurface::collectObjects)
      .Field("buildOnStart", &NavMeshSurface::buildOnStart)
      .Op("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
  r.Component<NavMeshFloor>("NavMeshFloor").Field("size", &NavMeshFloor::size).Field("center", &NavMeshFloor::center);
  r.Component<NavMeshObstacle>("NavMeshObstacle")
      .Field("shape", &NavMeshObstacle::shape)
      .Field("center", &NavMeshObstacle::center)
      .Field("size", &NavMeshObstacle::size)
      .Field("radius", &NavMeshObstacle::radius)
      .Field("height", &NavMeshObstacle::height)
      .Field("carve", &NavMeshObstacle::carve);
  r.Component<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace eng
