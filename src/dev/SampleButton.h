// A sample UI button: darkens while pressed, takes the next colour of its palette on each
// click and counts the clicks into an observable value.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/DataBank.h"
#include "platform/Image.h"
#include "platform/RegistryFwd.h"
#include "platform/ui/UiEventHandlers.h"

// Put it on an object with an Image that is a pointer target. Clicks go through the UI
// event system: a press and a release on the button.
class SampleButton : public eng::Component,
                     public eng::IPointerDownHandler,
                     public eng::IPointerUpHandler,
                     public eng::IPointerExitHandler,
                     public eng::IPointerClickHandler {
 public:
  static void Describe(eng::TypeBuilder<SampleButton>& t);

  // The colours a click moves through, in order; empty: the image keeps its colour.
  std::vector<glm::vec4> colors;
  float pressedShade = 0.82f;  // colour multiplier while held, 0..1
  float pressedScale = 0.94f;  // size while held
  eng::Ref<IntData> clickCount;  // optional: receives the number of clicks
  int clicks = 0;

  void OnCreate() override;
  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;
  void OnPointerExit(eng::PointerEventData& eventData) override;
  void OnPointerClick(eng::PointerEventData& eventData) override;

 private:
  void SetPressed(bool pressed);
  void ApplyLook();

  eng::Ref<eng::Image> image_;
  glm::vec4 baseColor_{1.f};
  glm::vec3 baseScale_{1.f};
  bool pressed_ = false;
};
