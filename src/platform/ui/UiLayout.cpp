// The UI layout pass and the pointer hit test over its draw list.
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiScreen.h"

namespace eng {
namespace {

// Flattens a scene's enabled canvases into a draw list and answers pointer queries from that same
// list. Run picks the canvases that draw on their own, sorts them and walks each subtree with
// Visit, which places an element before its children and hands opacity, pointer flags and clip
// down by value. Emit freezes that state into one item per graphic, so Raycast can scan backwards
// and meet the topmost hit first. Raycast answers for the last Run, except that active state and
// raycastTarget are read live.
UiRect ScreenBox(const glm::vec3 c[4]) {
  glm::vec2 lo(c[0]), hi(c[0]);
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, glm::vec2(c[i]));
    hi = glm::max(hi, glm::vec2(c[i]));
  }
  return UiRect::FromMinMax(lo, hi);
}

// The w of 1 lets the matrix's translation apply. With an identity matrix, the rect (-50, -10)
// sized 100 x 20 gives (-50, -10), (-50, 10), (50, 10), (50, -10).
void Corners(const glm::mat4& m, const UiRect& r, glm::vec3 out[4]) {
  const glm::vec2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(local[i], 0.f, 1.f));
}

// Product and logical AND do not depend on order, so InheritedState, going up, and Visit, going
// down, reach the same result: alphas 0.5 and 0.5 give 0.25 either way.
void ApplyGroup(const CanvasGroup& g, float& alpha, bool& blocks, bool& interactable) {
  alpha *= g.alpha;
  blocks = blocks && g.blocksRaycasts;
  interactable = interactable && g.interactable;
}

}  // namespace

void UiLayout::RefreshCanvasOrder(const Scene& scene) {
  // sortingOrder is not part of this key, because Run sorts by it afresh. The tree order kept here
  // is what Run's stable sort falls back on for equal orders.
  if (orderScene_ == &scene && orderCanvasVersion_ == Canvas::EnabledVersion() &&
      orderHierarchyVersion_ == Transform::HierarchyVersion())
    return;
  orderScene_ = &scene;
  orderCanvasVersion_ = Canvas::EnabledVersion();
  orderHierarchyVersion_ = Transform::HierarchyVersion();
  canvases_.clear();
  for (Canvas* c : Canvas::Enabled())
    if (&c->gameObject().scene() == &scene) canvases_.push_back(c);
  std::sort(canvases_.begin(), canvases_.end(), [&scene](const Canvas* a, const Canvas* b) {
    return scene.PrecedesInTreeOrder(a->gameObject(), b->gameObject());
  });
}

void UiLayout::Run(Scene& scene) {
  items_.clear();
  groups_.clear();
  RefreshCanvasOrder(scene);
  for (Canvas* c : canvases_) {
    if (c->IsDestroyPending() || !c->gameObject().activeInHierarchy() || !c->isActiveAndEnabled()) continue;
    // One walk up the ancestors answers isRootCanvas, IsShown and rootCanvas: the first
    // canvas of each ancestor object is the one those read.
    bool canvasAbove = false;
    const Canvas* outermost = c;
    bool shown = true;
    for (const Transform* p = c->transform().parent(); p; p = p->parent())
      if (const Canvas* above = p->gameObject().GetComponent<Canvas>()) {
        canvasAbove = true;
        // Overwritten at each canvas met, so the topmost one remains; the walk must reach the top,
        // since a disabled canvas at any level hides c.
        outermost = above;
        if (!above->enabled()) shown = false;
      }
    if ((!canvasAbove || c->overrideSorting) && shown)
      groups_.push_back({c, !canvasAbove, outermost->renderMode == CanvasRenderMode::WorldSpace});
  }
  // By sorting order, equal orders in tree order: an insertion sort, stable and without
  // the buffer std::stable_sort would allocate (there are a handful of groups).
  for (size_t i = 1; i < groups_.size(); ++i) {
    const Group g = groups_[i];
    size_t j = i;
    // The strict comparison keeps ties in tree order: with orders 5, 0, 5 the last canvas stops
    // behind the first 5, because 5 > 5 is false.
    for (; j > 0 && groups_[j - 1].canvas->sortingOrder > g.canvas->sortingOrder; --j) groups_[j] = groups_[j - 1];
    groups_[j] = g;
  }

  glm::quat camRotation;
  const bool haveCamera = UiMainCameraRotation(camRotation);
  for (const Group& g : groups_) {
    Canvas* c = g.canvas;
    RectTransform* rt = c->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    UiRect parentRect;
    State state;
    if (g.root) {
      if (!g.worldSpace) c->ApplyRootLayout();  // a world canvas keeps its authored placement
      if (g.worldSpace && c->faceCamera && haveCamera && c->transform().rotation() != camRotation)
        c->transform().SetRotation(camRotation);
    } else {
      if (RectTransform* p = rt->parentRect()) {
        // A nested canvas with a lower sortingOrder is visited before the group of its root, so
        // its parent may not have been laid out yet in this run.
        p->RefreshLayout();
        parentRect = p->rect();
      }
      state = InheritedState(c->gameObject());
    }
    Visit(c->gameObject(), state, parentRect, g, true);
  }
}

UiLayout::State UiLayout::InheritedState(const GameObject& object) const {
  State s;
  bool groupsDone = false;
  for (const Transform* p = object.transform().parent(); p; p = p->parent()) {
    const GameObject& o = p->gameObject();
    if (!groupsDone)
      if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
        ApplyGroup(*g, s.alpha, s.blocks, s.interactable);
        // Set after applying g, so the ignoring group itself still counts: alpha 0.5 under a
        // parent of 0.2 stays 0.5. Masks further up are still collected.
        groupsDone = g->ignoreParentGroups;
      }
    const RectMask* mask = o.GetComponent<RectMask>();
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (mask && mask->enabled() && rt && !rt->rootCanvas()->isWorldSpace()) {
      glm::vec3 c[4];
      rt->GetWorldCorners(c);
      // The first mask is taken as it is, because intersecting with the default zero-size clip
      // would leave nothing visible.
      s.clip = s.clipped ? UiRect::Intersect(s.clip, ScreenBox(c)) : ScreenBox(c);
      s.clipped = true;
    }
  }
  return s;
}

void UiLayout::Visit(GameObject& object, const State& inherited, const UiRect& parentRect, const Group& group,
                     bool isGroupRoot) {
  if (!object.activeInHierarchy()) return;
  RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return;
  // Only a group's own object can carry a root canvas: everything else lies under it.
  Canvas* ownRoot = nullptr;
  if (isGroupRoot) {
    if (group.root) ownRoot = object.GetComponent<Canvas>();
  } else if (const Canvas* nested = object.GetComponent<Canvas>();
             nested && (!nested->enabled() || nested->overrideSorting)) {
    // Leaving drops the whole subtree. A disabled canvas hides it, while an overrideSorting one
    // has its own group in Run and would otherwise be drawn twice.
    return;
  }

  // Must precede Emit and the mask below, which read this object's world matrix, and the children,
  // which are laid out inside local.
  rt->ApplyLayoutIn(parentRect, ownRoot);
  const UiRect local = rt->RectIn(parentRect, ownRoot);
  State s = inherited;
  if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->enabled()) {
    if (g->ignoreParentGroups) s.alpha = 1.f, s.blocks = true, s.interactable = true;
    ApplyGroup(*g, s.alpha, s.blocks, s.interactable);
  }
  const Image* image = object.GetComponent<Image>();
  if (image && image->enabled()) Emit(object, *rt, local, image, nullptr, s, group);
  const TextLabel* label = object.GetComponent<TextLabel>();
  if (label && label->enabled()) Emit(object, *rt, local, nullptr, label, s, group);

  // A mask clips what lies under it.
  if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->enabled() && !group.worldSpace) {
    glm::vec3 c[4];
    Corners(object.transform().localToWorldMatrix(), local, c);
    // Updated after the Emit calls, so the mask's own graphics keep the outer clip. The clip is a
    // screen-aligned box: a 100 x 100 mask turned by 45 degrees clips to about 141 x 141.
    s.clip = s.clipped ? UiRect::Intersect(s.clip, ScreenBox(c)) : ScreenBox(c);
    s.clipped = true;
  }

  for (Transform* child : object.transform().children()) Visit(child->gameObject(), s, local, group, false);
}

void UiLayout::Emit(GameObject& object, const RectTransform& rt, const UiRect& local, const Image* image,
                    const TextLabel* label, const State& s, const Group& group) {
  UiDrawItem& d = items_.emplace_back();
  d.image = image;
  d.label = label;
  d.object = &object;
  d.rect = &rt;
  d.canvas = group.canvas;
  d.worldSpace = group.worldSpace;
  d.matrix = object.transform().localToWorldMatrix();
  d.localRect = local;
  Corners(d.matrix, d.localRect, d.corners);
  d.pixelRect = ScreenBox(d.corners);
  // Column 0 is where the local x axis lands: (0, 2, 0) gives 90 degrees here and a scale of 2
  // below.
  d.rotation = glm::degrees(std::atan2(d.matrix[0].y, d.matrix[0].x));
  d.scale = glm::length(glm::vec3(d.matrix[0]));
  d.color = image ? image->color : label->color;
  d.color.a *= s.alpha;
  d.groupAlpha = s.alpha;
  d.clipped = s.clipped && !d.worldSpace;
  d.clip = s.clip;
  d.blocksRaycasts = s.blocks;
  d.interactable = s.interactable;
}

const UiDrawItem* UiLayout::Raycast(const glm::vec2& screen) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    const UiDrawItem& d = *it;
    if (d.worldSpace || !d.blocksRaycasts || !d.object->activeInHierarchy()) continue;
    const bool target = d.image ? d.image->raycastTarget : d.label->raycastTarget;
    if (!target) continue;
    if (d.clipped && !d.clip.Contains(screen)) continue;
    glm::vec2 local;
    // Testing in local space follows a rotated element's true shape, not its larger pixelRect.
    // Neither interactable nor alpha is checked, so a non-interactable or fully transparent item
    // still covers what lies beneath.
    if (ScreenPlaneLocalPoint(d.matrix, screen, local) && d.localRect.Contains(local)) return &d;
  }
  return nullptr;
}

}  // namespace eng
