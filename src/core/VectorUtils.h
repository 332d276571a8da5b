// Small vector and array helpers for the ground plane and for authored reference arrays.
#pragma once

#include <iterator>

#include <glm/glm.hpp>

// (vec.x, y, vec.z).
inline glm::vec3 OverrideY(const glm::vec3& vec, float y) { return {vec.x, y, vec.z}; }

// A 2D vector on the ground plane: (vec.x, 0, vec.y), or (vec.y, 0, vec.x) when
// revertComponents is set.
inline glm::vec3 ToVector3_XZ(const glm::vec2& vec, bool revertComponents = false) {
  return revertComponents ? glm::vec3(vec.y, 0.0f, vec.x) : glm::vec3(vec.x, 0.0f, vec.y);
}

// True when an element of array is empty (!element: a null pointer, an empty handle),
// scanning from the first element and stopping at the first empty one. False for an array
// without empty elements, including an empty array. Takes any range: a std::vector, a
// std::array or a built-in array.
template <class Range>
  requires requires(const Range& range) {
    { !*std::begin(range) };
  }
bool ContainsNull(const Range& array) {
  for (const auto& element : array)
    if (!element) return true;
  return false;
}
