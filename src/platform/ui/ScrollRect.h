// A scroll view: content dragged and wheeled inside a viewport, with spring-back and inertia.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/UiEventHandlers.h"
#include "platform/ui/UiRect.h"

namespace eng {

class RectTransform;

enum class ScrollMovementType {
  Unrestricted,  // the content goes wherever it is dragged
  Elastic,       // it may be pulled past the edges and springs back
  Clamped,       // it stops at the edges
};

// The content is a RectTransform whose parent is the viewport (usually). Dragging moves
// the content's anchoredPosition with the pointer; when released it keeps gliding
// (inertia) and, past an edge, springs back (elastic). Positions and velocities are in the
// viewport's units (canvas units); times are unscaled, so scroll views work while the game
// is paused. Motion runs in the late-frame hook.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;          // seconds the spring-back takes, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the glide speed kept after one second
  float scrollSensitivity = 30.f;   // canvas units per wheel notch
  glm::vec2 velocity{0.f};          // canvas units per second

  // 0..1 along each axis: 0 shows the content's left / bottom edge, 1 its right / top.
  glm::vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(const glm::vec2& value);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);

  bool isDragging() const { return dragging_; }
  void StopMovement() { velocity = glm::vec2(0.f); }

  // Handlers (public so a nested view can hand its events on to an outer one).
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnLateFrame() override;
  void OnDisable() override;

 private:
  RectTransform* ViewRect() const;
  // The viewport's rectangle and the content's, both in the viewport's local space; content
  // smaller than the view counts as view-sized, placed by its pivot.
  bool Bounds(UiRect& view, UiRect& contentBounds) const;
  // How far the content must move to cover the view after moving it by delta.
  glm::vec2 CalculateOffset(const glm::vec2& delta) const;
  void SetContentAnchoredPosition(glm::vec2 position);
  float NormalizedPosition(int axis) const;
  void SetNormalizedAxis(float value, int axis);

  bool dragging_ = false;
  glm::vec2 pointerStartLocal_{0.f};
  glm::vec2 contentStartPosition_{0.f};
  glm::vec2 prevPosition_{0.f};
};

}  // namespace eng
