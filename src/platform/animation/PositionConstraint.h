// Keeps an object at the weighted average position of source objects, plus an offset.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace eng {

struct ConstraintSource {
  Ref<Transform> sourceTransform;
  float weight = 1.f;  // >= 0; sources of weight 0 or that are gone are left out

  static void Describe(TypeBuilder<ConstraintSource>& t) {
    t.Field("sourceTransform", &ConstraintSource::sourceTransform).Field("weight", &ConstraintSource::weight);
  }
};

// In OnLateFrame, while constraintActive: the object's world position becomes
//   mix(rest, average + translationOffset, weight)
// where average is the weight-averaged world position of the live sources and rest is
// translationAtRest (a local position) seen in world space. With no live source, or
// weight 0, the object is left where it is.
class PositionConstraint : public Component {
 public:
  std::vector<ConstraintSource> sources;
  glm::vec3 translationOffset{0.f};  // world units, added to the average
  glm::vec3 translationAtRest{0.f};  // local position used for the part not constrained
  bool constraintActive = true;
  float weight = 1.f;  // [0, 1]

  static void Describe(TypeBuilder<PositionConstraint>& t);

  // Appends a source; returns its index.
  int AddSource(Transform& source, float sourceWeight = 1.f);
  void RemoveSource(int index);
  void SetSourceWeight(int index, float sourceWeight);
  int sourceCount() const { return static_cast<int>(sources.size()); }
  void SetConstraintActive(bool active) { constraintActive = active; }

  // Applies the constraint now (OnLateFrame calls it).
  void Apply();

  void OnLateFrame() override { Apply(); }
};

}  // namespace eng
