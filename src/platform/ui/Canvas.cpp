// Canvas: the screen scaler and the placement of root canvases.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiScreen.h"

namespace eng {
namespace {

// Works out how many pixels one canvas unit covers, stretches root screen canvases over the screen
// and tracks the enabled canvases. A nested canvas takes its render mode and scale from the
// outermost canvas above it. ApplyRootLayout uses one scale for both the rectangle and the
// Transform, so the two cancel to the screen size. The list and its version counter are shared by
// all canvases and change together in OnEnable and OnDisable.
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> list;
  return list;
}
uint64_t g_enabledVersion = 0;

}  // namespace

float Canvas::ScaleForScreen(const glm::vec2& screen, const glm::vec2& reference, float match) {
  if (reference.x <= 0.f || reference.y <= 0.f) return 1.f;
  // Blending logarithms makes doubling and halving cancel out. With reference 1080 x 1920, screen
  // 2160 x 1920 and match 0.5, w is 1, h is 0 and the scale is 2^0.5, about 1.41. The floor of one
  // pixel keeps log2 finite.
  const float w = std::log2(std::max(screen.x, 1.f) / reference.x);
  const float h = std::log2(std::max(screen.y, 1.f) / reference.y);
  const float m = std::clamp(match, 0.f, 1.f);
  return std::exp2(w + (h - w) * m);
}

bool Canvas::isRootCanvas() const {
  const Transform* p = transform().parent();
  return !p || !p->gameObject().GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The walk doesn't stop at the first canvas found, so the outermost one wins.
  for (const Transform* p = transform().parent(); p; p = p->parent())
    if (Canvas* c = p->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

bool Canvas::isWorldSpace() const {
  return rootCanvas()->renderMode == CanvasRenderMode::WorldSpace;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == CanvasRenderMode::WorldSpace) return 1.f;
  // The floor keeps ApplyRootLayout from dividing the screen size by zero.
  if (root->scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(root->constantScaleFactor, 1e-4f);
  if (root->scaleMode == CanvasScaleMode::Expand) {
    const glm::vec2 screen = UiScreenSize(), reference = root->referenceResolution;
    if (reference.x <= 0.f || reference.y <= 0.f) return 1.f;
    return std::min(std::max(screen.x, 1.f) / reference.x, std::max(screen.y, 1.f) / reference.y);
  }
  return ScaleForScreen(UiScreenSize(), root->referenceResolution, root->matchWidthOrHeight);
}

bool Canvas::IsShown() const {
  if (!isActiveAndEnabled()) return false;
  for (const Transform* p = transform().parent(); p; p = p->parent())
    if (const Canvas* c = p->gameObject().GetComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
}

void Canvas::ApplyRootLayout() {
  if (!isRootCanvas() || renderMode == CanvasRenderMode::WorldSpace) return;
  const glm::vec2 screen = UiScreenSize();
  const float s = scaleFactor();
  if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = glm::vec2(0.f);
    rt->pivot = glm::vec2(0.5f);
    rt->sizeDelta = screen / s;
    rt->anchoredPosition = screen * 0.5f;
  }
  Transform& t = transform();
  const glm::vec3 centre(screen * 0.5f, 0.f);
  if (t.position() != centre) t.SetPosition(centre);
  if (t.rotation() != glm::quat(1.f, 0.f, 0.f, 0.f)) t.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  if (t.localScale() != glm::vec3(s)) t.SetLocalScale(glm::vec3(s));
}

void Canvas::OnCreate() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledCanvases(); }
uint64_t Canvas::EnabledVersion() { return g_enabledVersion; }

void Canvas::OnEnable() {
  if (enabledIndex_ != SIZE_MAX) return;
  std::vector<Canvas*>& list = EnabledCanvases();
  enabledIndex_ = list.size();
  list.push_back(this);
  ++g_enabledVersion;
}

void Canvas::OnDisable() {
  if (enabledIndex_ == SIZE_MAX) return;
  std::vector<Canvas*>& list = EnabledCanvases();
  Canvas* last = list.back();
  // Fills the gap with the last entry: removing A from [A, B, C] leaves [C, B], and C's stored
  // index becomes 0. If this canvas is itself last, its index is rewritten here, so the reset to
  // SIZE_MAX must come afterwards.
  list[enabledIndex_] = last;
  last->enabledIndex_ = enabledIndex_;
  list.pop_back();
  enabledIndex_ = SIZE_MAX;
  ++g_enabledVersion;
}

// Keeps a destroyed canvas from leaving a dangling pointer in the list; it does nothing if the
// canvas has already left.
Canvas::~Canvas() { OnDisable(); }

}  // namespace eng
