// Registration of the physics components with the data registry.
#pragma once

namespace eng {

class Registry;

// Rigidbody, Collider (base: isTrigger, operation SetEnabled), BoxCollider, SphereCollider,
// CapsuleCollider and PlaneCollider with their authored fields.
void RegisterPhysicsTypes(Registry& registry);

}  // namespace eng
