// Marks an object whose models (its own and every child's, things it carries included) are
// the foreground: drawn after the world UI, and as a silhouette where other models hide them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace eng {

class Transform;

// The player's avatar carries one, so no sign, icon, bubble or floor decal is ever drawn
// over it, and a wall or table in front of it shows where it is.
class ForegroundGroup : public Component {
 public:
  // Every group enabled on an active object, in no particular order.
  static const std::vector<ForegroundGroup*>& Enabled();
  // True when t or one of its parents holds an enabled group.
  static bool Contains(const Transform& t);

  ~ForegroundGroup() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  size_t enabledIndex_ = SIZE_MAX;
};

}  // namespace eng
