// The position constraint: weighted sources and the blend with the rest position.
#include "platform/animation/PositionConstraint.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace eng {

// Blends an object's world position between a rest point and the weighted average of its sources.
// The source list is edited by index, and Apply reads it afresh on each call, so an edit shows the
// next time Apply runs. Nothing is carried over between calls.
void PositionConstraint::Describe(TypeBuilder<PositionConstraint>& t) {
  t.Field("sources", &PositionConstraint::sources)
      .Field("translationOffset", &PositionConstraint::translationOffset)
      .Field("translationAtRest", &PositionConstraint::translationAtRest)
      .Field("constraintActive", &PositionConstraint::constraintActive)
      .Field("weight", &PositionConstraint::weight)
      .Op("SetConstraintActive", &PositionConstraint::SetConstraintActive);
}

int PositionConstraint::AddSource(Transform& source, float sourceWeight) {
  sources.push_back({&source, sourceWeight});
  return static_cast<int>(sources.size()) - 1;
}

void PositionConstraint::RemoveSource(int index) {
  // An index out of range is ignored. Erasing shifts later sources down by one, so indices
  // AddSource returned for them no longer match.
  if (index >= 0 && index < sourceCount()) sources.erase(sources.begin() + index);
}

void PositionConstraint::SetSourceWeight(int index, float sourceWeight) {
  if (index >= 0 && index < sourceCount()) sources[static_cast<size_t>(index)].weight = sourceWeight;
}

void PositionConstraint::Apply() {
  const float w = std::clamp(weight, 0.f, 1.f);
  if (!constraintActive || w <= 0.f) return;
  glm::vec3 sum(0.f);
  float total = 0.f;
  for (const ConstraintSource& s : sources) {
    const Transform* t = s.sourceTransform.Get();
    // Written as a negated test so that a NaN weight is skipped too.
    if (!t || !(s.weight > 0.f)) continue;
    sum += t->position() * s.weight;
    total += s.weight;
  }
  if (total <= 0.f) return;
  // Sources at x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3, before the offset.
  const glm::vec3 target = sum / total + translationOffset;
  if (w >= 1.f) {
    transform().SetPosition(target);
    return;
  }
  const Transform* parent = transform().parent();
  const glm::vec3 rest = parent ? parent->TransformPoint(translationAtRest) : translationAtRest;
  transform().SetPosition(rest + (target - rest) * w);
}

}  // namespace eng
