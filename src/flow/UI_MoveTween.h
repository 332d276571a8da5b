// Moves a UI rectangle back and forth between two anchored positions, for hints and pointing hands.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Easing.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Tween.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

// When enabled: the target stands at pointA_offset, waits `delay` seconds and moves to
// pointB_offset over `duration` seconds (a speed in canvas units per second when
// speedBased); looped, it then jumps back to A and starts over, delay included. Disabling it
// stops the move where it is. Offsets are anchored positions of the target.
//
// Each enable also works out pointA and pointB: the reference rectangle's position (refSpace,
// else the nearest canvas's rectangle) plus each offset scaled by the canvas's scale. Nothing
// reads them; without a canvas above the target they are left as they are.
class UI_MoveTween : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<UI_MoveTween>& t);

  eng::Ref<eng::RectTransform> refSpace;  // optional reference rectangle
  eng::Ref<eng::RectTransform> target;    // moved; defaults to this object's rectangle
  glm::vec2 pointA_offset{0.f};
  glm::vec2 pointB_offset{0.f};
  eng::Ease easeType = eng::Ease::Linear;
  bool speedBased = false;
  float duration = 1.f;  // seconds per pass, or units per second when speedBased
  float delay = 1.f;     // seconds before each pass
  bool isLooped = true;
  eng::Ref<eng::Canvas> canvas;           // kept with the authored values; not used
  eng::Ref<eng::RectTransform> canvasRect;
  eng::Ref<eng::RectTransform> refRect;
  glm::vec2 pointA{0.f};
  glm::vec2 pointB{0.f};
  eng::Tween currentTween;
  glm::vec2 targetPos{0.f};  // the value the tween last produced

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ComputePoints();
};
