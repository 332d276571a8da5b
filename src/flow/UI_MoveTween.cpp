// Moves a UI rectangle back and forth between two anchored positions, for hints and pointing hands.
#include "flow/UI_MoveTween.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

// Runs one tween per enable that carries the target's anchored position from pointA_offset to
// pointB_offset, and restarts it on completion when looped. OnEnable settles the target first,
// because both ComputePoints and the tween depend on it, and OnDisable kills the tween.
void UI_MoveTween::Describe(eng::TypeBuilder<UI_MoveTween>& t) {
  using M = UI_MoveTween;
  t.Field("refSpace", &M::refSpace)
      .Field("target", &M::target)
      .Field("pointA_offset", &M::pointA_offset)
      .Field("pointB_offset", &M::pointB_offset)
      .Field("easeType", &M::easeType)
      .Field("speedBased", &M::speedBased)
      .Field("duration", &M::duration)
      .Field("delay", &M::delay)
      .Field("isLooped", &M::isLooped)
      .Field("canvas", &M::canvas);
}

void UI_MoveTween::ComputePoints() {
  const eng::RectTransform* moved = target.Get();
  const eng::Canvas* nearest = moved ? moved->gameObject().GetComponentInParent<eng::Canvas>() : nullptr;
  if (!nearest) return;
  canvasRect = nearest->gameObject().GetComponent<eng::RectTransform>();
  // Without an authored refSpace the canvas's own rectangle is the reference.
  refRect = refSpace ? refSpace : canvasRect;
  const eng::RectTransform* ref = refRect.Get();
  if (!ref || !canvasRect) return;
  const glm::vec3 scale = canvasRect->transform().localScale();
  const glm::vec2 origin(ref->transform().position());
  // With the reference at (100, 50), an offset of (10, 20) and a canvas scale of 2, the point is
  // (120, 90).
  pointA = origin + pointA_offset * glm::vec2(scale.x, scale.y);
  pointB = origin + pointB_offset * glm::vec2(scale.x, scale.y);
}

void UI_MoveTween::OnEnable() {
  if (!target) target = gameObject().GetComponent<eng::RectTransform>();
  ComputePoints();
  eng::RectTransform* moved = target.Get();
  if (!moved) return;
  // Puts the target at A straight away, so it already stands there while the delay runs.
  moved->anchoredPosition = pointA_offset;
  eng::Ref<UI_MoveTween> self = this;
  // The callbacks look the target up through self on each call, so either may be gone by then.
  // With speedBased, a duration of 100 over a distance of 200 units takes 2 s; without it, the
  // same pass takes 100 s.
  currentTween = eng::Tweens::Vector2(
                     [self] {
                       const eng::RectTransform* r = self ? self->target.Get() : nullptr;
                       return r ? r->anchoredPosition : glm::vec2(0.f);
                     },
                     [self](const glm::vec2& v) {
                       if (!self) return;
                       self->targetPos = v;
                       if (eng::RectTransform* r = self->target.Get()) r->anchoredPosition = v;
                     },
                     pointB_offset, duration)
                     .SetFrom(pointA_offset)
                     .SetEase(easeType)
                     .SetSpeedBased(speedBased)
                     .SetDelay(delay)
                     .SetTarget(*moved);
  if (isLooped) {
    // The lambda keeps its own copy of the tween handle, and mutable leaves that copy non-const
    // inside it.
    eng::Tween pass = currentTween;
    currentTween.OnComplete([pass]() mutable { pass.Restart(); });
  }
}

void UI_MoveTween::OnDisable() { currentTween.Kill(); }
