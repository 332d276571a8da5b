// A walkable floor rectangle that the navigation surface is built on.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/navigation/NavBuildInput.h"

namespace eng {

// The rectangle lies at its centre's height, size along the object's local x and z, scaled
// by the object's world scale and turned with its yaw: a unit floor mesh (box or plane)
// scaled to the room needs only the defaults. Only enabled floors on active objects count,
// and only when the surface is (re)built.
class NavMeshFloor : public Component {
 public:
  glm::vec2 size{1.0f};    // local x and z, > 0
  glm::vec3 center{0.0f};  // local offset of the rectangle's centre

  void AppendTo(NavBuildInput& input) const;
};

}  // namespace eng
