// Builders for UI test scenes.
#include "UiTestSupport.h"

#include "platform/Image.h"
#include "platform/render/CameraComponent.h"

namespace uitest {

// Builds the objects that the UI tests lay out. An element goes under its parent, or to the root
// of the scene if the parent is null, and MakeImage is such an element with an Image added. The
// screen size is shared by the whole process, so a test that changes it has to put it back.
void SetScreen(int width, int height) { eng::Camera::SetScreenSize(width, height); }

eng::GameObject* MakeCanvas(eng::Scene& scene, const std::string& name, int sortingOrder) {
  eng::GameObject* o = scene.CreateObject(name);
  o->AddComponent<eng::RectTransform>();
  // The render mode keeps its default; tests of world canvases change it afterwards.
  o->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

eng::RectTransform* MakeElement(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                                const ElementDef& def) {
  eng::GameObject* o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->anchorMin = def.anchorMin;
  rt->anchorMax = def.anchorMax;
  rt->anchoredPosition = def.anchoredPosition;
  rt->sizeDelta = def.sizeDelta;
  rt->pivot = def.pivot;
  return rt;
}

eng::RectTransform* MakeImage(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                              const ElementDef& def) {
  eng::RectTransform* rt = MakeElement(scene, parent, name, def);
  rt->gameObject().AddComponent<eng::Image>();
  return rt;
}

}  // namespace uitest
