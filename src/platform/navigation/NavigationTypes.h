// Registration of the navigation components with the data registry.
#pragma once

namespace eng {

class Registry;

// NavMeshSurface (operation BuildNavMesh), NavMeshFloor, NavMeshObstacle and NavMeshAgent
// (operation ResetPath) with their authored fields.
void RegisterNavigationTypes(Registry& registry);

}  // namespace eng
