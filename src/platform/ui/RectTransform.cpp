// RectTransform: the rectangle math, its placement in the Transform, screen conversions.
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiScreen.h"

namespace eng {
namespace {

// Computes element rectangles from anchors, pivot and size, writes the resulting pivot positions
// into Transforms, and converts between local and screen points. Rectangles are resolved by
// recursing through the parents until a root canvas, which supplies its own rectangle, or an
// object without a UI parent. The conversions call RefreshLayout before reading the world matrix,
// because field changes alone don't move the Transform. Screen canvases then solve directly in
// pixels, while world canvases go through the camera.
Canvas* RootCanvasOn(const GameObject& o) {
  Canvas* c = o.GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

bool ScreenPlaneLocalPoint(const glm::mat4& m, const glm::vec2& screen, glm::vec2& local) {
  // Solves M * (x, y, 0, 1) = (screen, *): a 2x2 system in the matrix's x and y columns.
  const float a = m[0].x, b = m[1].x, c = m[0].y, d = m[1].y;
  const float det = a * d - b * c;
  if (std::abs(det) < 1e-12f) return false;
  const glm::vec2 r = screen - glm::vec2(m[3]);
  // Cramer's rule. With scale 2 and translation (100, 50), screen point (110, 70) gives r = (10,
  // 20), det = 4 and local = (5, 10).
  local = {(d * r.x - b * r.y) / det, (a * r.y - c * r.x) / det};
  return true;
}

UiRect RectTransform::RootRect(const Canvas& root) const {
  // A root canvas is its own root: its render mode decides.
  if (root.renderMode == CanvasRenderMode::WorldSpace)
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
  // Derived from the screen rather than sizeDelta, so the result is right even before
  // ApplyRootLayout has run. The centred origin matches the pivot that method sets.
  const glm::vec2 size = UiScreenSize() / root.scaleFactor();
  return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
}

UiRect RectTransform::rect() const {
  if (const Canvas* c = RootCanvasOn(gameObject())) return RootRect(*c);
  // A parent 400 wide with anchors 0.25 and 0.75 and a sizeDelta of 20 gives 400 x 0.5 + 20 = 220;
  // with pivot 0.5 the rectangle starts at x = -110.
  const glm::vec2 size = ParentRectOrEmpty().size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::RectIn(const UiRect& parentRect) const { return RectIn(parentRect, RootCanvasOn(gameObject())); }

UiRect RectTransform::RectIn(const UiRect& parentRect, const Canvas* ownRoot) const {
  if (ownRoot) return RootRect(*ownRoot);
  const glm::vec2 size = parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::ParentRectOrEmpty() const {
  const RectTransform* p = parentRect();
  return p ? p->rect() : UiRect{};
}

void RectTransform::SetOffsetMin(const glm::vec2& v) {
  const glm::vec2 change = v - offsetMin();
  sizeDelta -= change;
  // Shifting the pivot by its share of the change holds the upper-right corner still. With pivot
  // 0.5, size 100 and position 0, moving the minimum from -50 to -30 gives size 80 and position
  // 10, and offsetMax stays 50.
  anchoredPosition += change * (glm::vec2(1.f) - pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
  const glm::vec2 change = v - offsetMax();
  sizeDelta += change;
  // The mirror case: the pivot's own share of the growth keeps offsetMin fixed.
  anchoredPosition += change * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const glm::vec2 parentSize = ParentRectOrEmpty().size();
  // Removes the part the anchors already supply: a 300 wide element stretched across a 400 wide
  // parent gets sizeDelta -100.
  sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

RectTransform* RectTransform::parentRect() const {
  // A root canvas ends the upward recursion even if its parent object has a RectTransform.
  if (RootCanvasOn(gameObject())) return nullptr;
  const Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* c = canvas();
  return c ? c->rootCanvas() : nullptr;
}

void RectTransform::ApplyLayoutIn(const UiRect& parent) { ApplyLayoutIn(parent, RootCanvasOn(gameObject())); }

void RectTransform::ApplyLayoutIn(const UiRect& parent, Canvas* ownRoot) {
  if (ownRoot) {
    // A world canvas keeps its authored placement (ApplyRootLayout would leave it too).
    if (ownRoot->renderMode != CanvasRenderMode::WorldSpace) ownRoot->ApplyRootLayout();
    return;
  }
  const glm::vec2 ref = anchorMin + pivot * (anchorMax - anchorMin);
  // The parent's origin is its pivot, so its minimum corner is usually negative. With a centred
  // parent 400 wide, anchors at 0 and position 30, x is -200 + 30 = -170.
  const glm::vec2 p = parent.min() + parent.size() * ref + anchoredPosition;
  Transform& t = transform();
  const glm::vec3& lp = t.localPosition();
  if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::RefreshLayout() const {
  // Although const, this writes Transforms, and on a root screen canvas RectTransform fields too.
  auto* self = const_cast<RectTransform*>(this);
  if (RectTransform* p = parentRect()) {
    // Ancestors must be placed as well, since the caller's world matrix includes their Transforms.
    p->RefreshLayout();
    self->ApplyLayoutIn(p->rect());
  } else {
    self->ApplyLayoutIn(UiRect{});
  }
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
  RefreshLayout();
  const UiRect r = rect();
  const glm::mat4& m = transform().localToWorldMatrix();
  const glm::vec2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(local[i], 0.f, 1.f));
}

glm::vec2 RectTransform::LocalToScreenPoint(const glm::vec2& local) const {
  RefreshLayout();
  const glm::vec3 world = glm::vec3(transform().localToWorldMatrix() * glm::vec4(local, 0.f, 1.f));
  const Canvas* root = rootCanvas();
  if (root && root->isWorldSpace()) {
    glm::vec3 screen(0.f);
    UiWorldToScreenPoint(world, screen);
    return glm::vec2(screen);
  }
  // The root's layout maps canvas units to pixels, so world x and y are already screen
  // coordinates.
  return glm::vec2(world);
}

bool RectTransform::ScreenPointToLocalPoint(const glm::vec2& screen, glm::vec2& local) const {
  RefreshLayout();
  const glm::mat4& m = transform().localToWorldMatrix();
  const Canvas* root = rootCanvas();
  if (!root || !root->isWorldSpace()) return ScreenPlaneLocalPoint(m, screen, local);

  glm::vec3 origin, dir;
  if (!UiScreenPointToRay(screen, origin, dir)) return false;
  // The normal needn't have unit length, because its length cancels in the division for t.
  const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
  const float denom = glm::dot(normal, dir);
  if (std::abs(denom) < 1e-12f) return false;
  const float t = glm::dot(normal, glm::vec3(m[3]) - origin) / denom;
  // A negative t puts the plane behind the ray's origin.
  if (t < 0.f) return false;
  const glm::vec3 hit = origin + dir * t;
  // Express the hit in the element's x and y axes (least squares on the plane).
  const glm::vec3 ax(m[0]), ay(m[1]), rel = hit - glm::vec3(m[3]);
  // Dot products allow for scaled or skewed axes. With both axes 0.01 long and perpendicular, a
  // hit 0.5 along x gives rx = 0.005, det = 1e-8 and local x = 50. The determinant shrinks with
  // the fourth power of the scale, hence the smaller threshold below.
  const float xx = glm::dot(ax, ax), xy = glm::dot(ax, ay), yy = glm::dot(ay, ay);
  const float det = xx * yy - xy * xy;
  if (std::abs(det) < 1e-20f) return false;
  const float rx = glm::dot(rel, ax), ry = glm::dot(rel, ay);
  local = {(yy * rx - xy * ry) / det, (xx * ry - xy * rx) / det};
  return true;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) const {
  glm::vec2 local;
  // The order matters: local is set only when the conversion succeeds.
  return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

}  // namespace eng
