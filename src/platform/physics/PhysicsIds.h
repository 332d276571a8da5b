// Handles to physics bodies and colliders that read as empty once their target is destroyed.
#pragma once

#include <cstdint>

namespace eng {

// A body of a PhysicsWorld. The default value is the null handle. A handle whose body has
// been destroyed is stale: the world treats it like the null handle (queries return
// defaults, operations do nothing).
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 only for the null handle

  bool IsNull() const { return generation == 0; }
  friend bool operator==(BodyId a, BodyId b) { return a.index == b.index && a.generation == b.generation; }
  friend bool operator!=(BodyId a, BodyId b) { return !(a == b); }
};

// A collider attached to a body; same staleness rules as BodyId.
struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  friend bool operator==(ColliderId a, ColliderId b) {
    return a.index == b.index && a.generation == b.generation;
  }
  friend bool operator!=(ColliderId a, ColliderId b) { return !(a == b); }
};

}  // namespace eng
