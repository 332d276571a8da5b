// The rectangle of a UI element: anchors in its parent's rectangle, a pivot, a position and a size.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/ui/UiRect.h"

namespace eng {

class Canvas;

// The point of a screen-plane element's local space (its z = 0 plane) that the element's
// matrix `m` maps onto a screen point. False when `m` collapses the plane (a zero scale).
bool ScreenPlaneLocalPoint(const glm::mat4& m, const glm::vec2& screen, glm::vec2& local);

// Every UI element's object carries one. The element's rectangle is placed inside its
// parent's rectangle (the parent object's RectTransform, or the canvas):
//   - anchorMin / anchorMax (0..1 of the parent's size) fix the corners to the parent;
//     equal anchors fix a point, different anchors stretch the element with the parent.
//   - sizeDelta is the size added to the distance between the anchors (the plain size
//     when the anchors are equal), in canvas units.
//   - pivot (0..1 of the element's own size) is the point that anchoredPosition places,
//     relative to the anchor reference point, and the centre of rotation and scale.
// Rotation and scale come from the object's Transform. The layout writes the pivot's
// position into the Transform's local x and y (z stays as authored), so the Transform's
// world matrix maps the element's local space to screen pixels (screen canvases) or to
// the world (world canvases). Set positions through these fields, not the Transform.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.f, 0.f};
  glm::vec2 sizeDelta{100.f, 100.f};

  // The element's rectangle in its own local space: origin at the pivot, canvas units.
  // Computed from the current fields of this element and its parents.
  UiRect rect() const;
  glm::vec2 Size() const { return rect().size(); }
  // The same, given the parent's rectangle (saves walking up the parents).
  UiRect RectIn(const UiRect& parentRect) const;

  // Lower-left and upper-right corners relative to the anchors (the other way of reading
  // anchoredPosition and sizeDelta).
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.f) - pivot); }
  void SetOffsetMin(const glm::vec2& v);
  void SetOffsetMax(const glm::vec2& v);

  // Makes the element `size` canvas units wide (or high) with its current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The RectTransform of the parent object, or null (a canvas root, or no UI parent).
  RectTransform* parentRect() const;
  // The nearest canvas on this object or its ancestors, and the outermost one.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;

  // World corners of the rectangle, in the order lower-left, upper-left, upper-right,
  // lower-right. On a screen canvas "world" is screen pixels (z = 0 plane).
  void GetWorldCorners(glm::vec3 out[4]) const;
  // Where a point of the element's local space (canvas units, origin at the pivot) is on
  // the screen, in pixels. For world canvases through the main camera.
  glm::vec2 LocalToScreenPoint(const glm::vec2& local) const;
  // The point of the element's local space under a screen point (pixels, bottom-left
  // origin). False when there is none: a collapsed (zero-scale) element, or a world
  // canvas seen edge-on or without a main camera.
  bool ScreenPointToLocalPoint(const glm::vec2& screen, glm::vec2& local) const;
  // True when the screen point lies inside the rectangle.
  bool ContainsScreenPoint(const glm::vec2& screen) const;

  // Writes this element's pivot position into its Transform from the given parent
  // rectangle (parent-local). A root canvas places itself instead. Used by the layout.
  void ApplyLayoutIn(const UiRect& parentRect);
  // RectIn and ApplyLayoutIn for a caller that knows the root canvas on this object:
  // ownRoot is the object's first Canvas when it has no canvas above it, else null (a
  // layout pass walking down from its canvases knows it). Same results, without the
  // lookups up the parents.
  UiRect RectIn(const UiRect& parentRect, const Canvas* ownRoot) const;
  void ApplyLayoutIn(const UiRect& parentRect, Canvas* ownRoot);
  // Lays out this element and its UI ancestors from the canvas down, so world queries
  // are right straight after a change of the fields.
  void RefreshLayout() const;

 private:
  UiRect ParentRectOrEmpty() const;
  // rect() of an object that carries the root canvas `root`.
  UiRect RootRect(const Canvas& root) const;
};

}  // namespace eng
