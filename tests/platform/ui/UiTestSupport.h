// Small builders for UI test scenes: a screen size, canvases, elements and a handler recorder.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventHandlers.h"

namespace uitest {

// The picture size the UI works against (the cameras' screen size).
void SetScreen(int width, int height);

// A root screen canvas.
eng::GameObject* MakeCanvas(eng::Scene& scene, const std::string& name, int sortingOrder = 0);

struct ElementDef {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 anchoredPosition{0.f};
  glm::vec2 sizeDelta{100.f};
  glm::vec2 pivot{0.5f};
};
eng::RectTransform* MakeElement(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                                const ElementDef& def = {});
// An element with an Image that the pointer can hit.
eng::RectTransform* MakeImage(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                              const ElementDef& def = {});

// Logs every pointer notification as "<object>:<event>" into a shared list.
class Recorder : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  eng::PointerEventData last;
  void OnPointerDown(eng::PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(eng::PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(eng::PointerEventData& e) override { Add("click", e); }
  void OnPointerEnter(eng::PointerEventData& e) override { Add("enter", e); }
  void OnPointerExit(eng::PointerEventData& e) override { Add("exit", e); }
  void OnBeginDrag(eng::PointerEventData& e) override { Add("beginDrag", e); }
  void OnDrag(eng::PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(eng::PointerEventData& e) override { Add("endDrag", e); }

 private:
  void Add(const char* what, eng::PointerEventData& e) {
    last = e;
    if (log) log->push_back(gameObject().GetName() + ":" + what);
  }
};

// A recorder for press, release, click, enter and exit only (no drag handler), like a button.
class ButtonRecorder : public eng::Component,
                       public eng::IPointerDownHandler,
                       public eng::IPointerUpHandler,
                       public eng::IPointerClickHandler,
                       public eng::IPointerEnterHandler,
                       public eng::IPointerExitHandler {
 public:
  std::vector<std::string>* log = nullptr;
  int clicks = 0;
  void OnPointerDown(eng::PointerEventData&) override { Add("down"); }
  void OnPointerUp(eng::PointerEventData&) override { Add("up"); }
  void OnPointerClick(eng::PointerEventData&) override {
    ++clicks;
    Add("click");
  }
  void OnPointerEnter(eng::PointerEventData&) override { Add("enter"); }
  void OnPointerExit(eng::PointerEventData&) override { Add("exit"); }

 private:
  void Add(const char* what) {
    if (log) log->push_back(gameObject().GetName() + ":" + what);
  }
};

}  // namespace uitest
