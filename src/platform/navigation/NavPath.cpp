// Length of a navigation path.
#include "platform/navigation/NavPath.h"

#include <glm/geometric.hpp>

namespace eng {

float NavPath::Length() const {
  float length = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace eng
