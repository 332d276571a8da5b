// ScrollRect: dragging, wheel scrolling, spring-back, inertia and normalised positions.
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {

// Moves a content rectangle inside a view by rewriting its anchoredPosition. The drag and wheel
// handlers propose a position, CalculateOffset uses Bounds to measure the gap that position would
// open at an edge, and the movement type decides whether the gap is closed, stretched or ignored.
// OnLateFrame glides or springs the content when no drag is running, and samples velocity while
// one is. The normalised setters place the content directly and stop the axis they move.
constexpr float kRestEpsilon = 0.001f;

// How far an element dragged `over` units past an edge of a view `viewSize` long shows.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.f) return 0.f;
  // The result flattens out towards viewSize: in a 200-unit view, 100 units past the edge give 1 -
  // 1 / 1.275, so about 43 units show.
  return (1.f - 1.f / (std::abs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0.f ? -1.f : 1.f);
}

// A critically damped spring from current to target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // A step that would carry past the target lands on it with no speed left, so the spring does not
  // swing back.
  if ((target - current > 0.f) == (out > target)) {
    out = target;
    speed = 0.f;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(UiRect& view, UiRect& contentBounds) const {
  RectTransform* v = ViewRect();
  RectTransform* c = content.Get();
  if (!v || !c) return false;
  v->RefreshLayout();
  view = v->rect();
  glm::vec3 corners[4];
  c->GetWorldCorners(corners);
  const glm::mat4 toView = v->transform().worldToLocalMatrix();
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& w : corners) {
    const glm::vec2 p(toView * glm::vec4(w, 1.f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  glm::vec2 size = hi - lo;
  glm::vec2 centre = (lo + hi) * 0.5f;
  const glm::vec2 excess = view.size() - size;
  for (int i = 0; i < 2; ++i)
    if (excess[i] > 0.f) {
      // Small content grows to the view's size about its pivot: 100 units in a 200-unit view with
      // pivot 0 move the centre by +50, which leaves the low edge where it was.
      centre[i] -= excess[i] * (c->pivot[i] - 0.5f);
      size[i] = view.size()[i];
    }
  contentBounds = UiRect::FromMinMax(centre - size * 0.5f, centre + size * 0.5f);
  return true;
}

glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const {
  glm::vec2 offset(0.f);
  UiRect view, c;
  if (movementType == ScrollMovementType::Unrestricted || !Bounds(view, c)) return offset;
  const glm::vec2 lo = c.min() + delta, hi = c.max() + delta;
  if (horizontal) {
    // With a view of 0..100 and content of 0..300, a delta of 20 puts the low edge at 20 and
    // yields -20. Bounds makes the content at least view-sized, so one end of an axis is corrected
    // at a time.
    if (lo.x > view.min().x)
      offset.x = view.min().x - lo.x;
    else if (hi.x < view.max().x)
      offset.x = view.max().x - hi.x;
  }
  if (vertical) {
    if (hi.y < view.max().y)
      offset.y = view.max().y - hi.y;
    else if (lo.y > view.min().y)
      offset.y = view.min().y - lo.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  c->anchoredPosition = position;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left) velocity = glm::vec2(0.f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = ViewRect();
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !v || !content) return;
  if (!v->ScreenPointToLocalPoint(e.position, pointerStartLocal_)) return;
  // Both start points are taken when the drag begins, not at the press, so the distance spent
  // reaching the drag threshold does not make the content jump.
  contentStartPosition_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = ViewRect();
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !v || !content) return;
  glm::vec2 local;
  if (!v->ScreenPointToLocalPoint(e.position, local)) return;
  glm::vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // Bounds measures the content where it stands now, so the proposed position is passed as a
  // difference from that.
  const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
  position += offset;
  if (movementType == ScrollMovementType::Elastic) {
    const UiRect view = v->rect();
    // The offset points back towards the edge, so subtracting the damped amount leaves the content
    // partly past it: an offset of -100 in a 200-unit view ends about 43 units beyond.
    if (offset.x != 0.f) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0.f) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  glm::vec2 delta(e.scrollDelta.x, -e.scrollDelta.y);
  // A view that scrolls one way takes the stronger wheel axis, so a vertical wheel can drive a
  // horizontal list.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0.f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0.f;
  }
  glm::vec2 position = content->anchoredPosition + delta * scrollSensitivity;
  if (movementType == ScrollMovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnLateFrame() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  if (dt > 0.f) {
    glm::vec2 offset = CalculateOffset(glm::vec2(0.f));
    for (int i = 0; i < 2; ++i)
      if (std::abs(offset[i]) < kRestEpsilon) offset[i] = 0.f;
    if (!dragging_ && (offset != glm::vec2(0.f) || velocity != glm::vec2(0.f))) {
      glm::vec2 position = c->anchoredPosition;
      for (int i = 0; i < 2; ++i) {
        if (movementType == ScrollMovementType::Elastic && offset[i] != 0.f) {
          float speed = velocity[i];
          // The target is worked out afresh from the remaining offset, while velocity carries the
          // spring's speed between frames, so a glide runs smoothly into the spring.
          position[i] = SmoothDamp(position[i], position[i] + offset[i], speed, elasticity, dt);
          velocity[i] = std::abs(speed) < 1.f ? 0.f : speed;
        } else if (inertia) {
          // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a 1/60
          // s frame keeps about 0.967 of the speed.
          velocity[i] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity[i]) < 1.f) velocity[i] = 0.f;
          position[i] += velocity[i] * dt;
        } else {
          velocity[i] = 0.f;
        }
      }
      if (movementType == ScrollMovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      const glm::vec2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
      // Blending in a share of dt * 10, about 0.17 at 60 frames per second, keeps one jerky frame
      // from setting the glide speed after release.
      velocity = glm::mix(velocity, newVelocity, std::min(1.f, dt * 10.f));
    }
  }
  prevPosition_ = c->anchoredPosition;
}

void ScrollRect::OnDisable() {
  // A disabled component is not sent the end-drag call, so without this the drag would still count
  // as running after re-enabling.
  dragging_ = false;
  velocity = glm::vec2(0.f);
}

float ScrollRect::NormalizedPosition(int axis) const {
  UiRect view, c;
  if (!Bounds(view, c)) return 0.f;
  const float hidden = c.size()[axis] - view.size()[axis];
  if (hidden <= 0.f) return view.min()[axis] > c.min()[axis] ? 1.f : 0.f;
  // Content 300 long starting at -50, in a view 100 long starting at 0, gives 50 / 200 = 0.25.
  return (view.min()[axis] - c.min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  UiRect view, c;
  RectTransform* rt = content.Get();
  if (!rt || !Bounds(view, c)) return;
  const float hidden = c.size()[axis] - view.size()[axis];
  const float contentMin = view.min()[axis] - std::clamp(value, 0.f, 1.f) * hidden;
  const float shift = contentMin - c.min()[axis];
  if (std::abs(shift) > 0.01f) {
    // Written straight to the content, so it also moves an axis whose scrolling is switched off.
    // Velocity is cleared because a glide would carry the content away from the requested place.
    rt->anchoredPosition[axis] += shift;
    velocity[axis] = 0.f;
  }
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }
void ScrollRect::SetNormalizedPosition(const glm::vec2& value) {
  SetNormalizedAxis(value.x, 0);
  SetNormalizedAxis(value.y, 1);
}

}  // namespace eng
