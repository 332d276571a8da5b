// The object property one clip track writes, resolved once and then read and written per frame.
#pragma once

#include <glm/glm.hpp>

#include "platform/Object.h"
#include "platform/animation/AnimationClip.h"

namespace eng {

class Component;
class GameObject;

// Position tracks write a UI element's RectTransform anchoredPosition (x, y) when it has
// one, else the Transform's local position. Alpha tracks write a CanvasGroup first, then the
// colour alpha of an Image, a TextLabel or a MeshRenderer. Colour tracks write a
// MeshRenderer (its own material instance), else an Image, else a TextLabel.
class ClipTarget {
 public:
  // Resolves `track` under `root`. A target that is not there reads as invalid and is
  // written never.
  static ClipTarget Resolve(GameObject& root, const ClipTrack& track);

  bool IsValid() const;
  glm::vec4 Get() const;
  void Set(const glm::vec4& value) const;
  // Moves the property from its current value toward value by weight in [0, 1] (1 = value;
  // the active flag switches at 0.5).
  void Blend(const glm::vec4& value, float weight) const;

 private:
  enum class Kind { None, Transform, RectTransform, MeshRenderer, Image, TextLabel, CanvasGroup, Object };
  ClipProperty property_ = ClipProperty::Position;
  Kind kind_ = Kind::None;
  Ref<GameObject> object_;
  Ref<Component> component_;
};

}  // namespace eng
