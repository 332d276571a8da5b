// Hands the drags and scrolls of a nested scroll view on to an outer scroll view.
#pragma once

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiEventHandlers.h"

class FixScrollRect : public eng::Component,
                      public eng::IBeginDragHandler,
                      public eng::IDragHandler,
                      public eng::IEndDragHandler,
                      public eng::IScrollHandler {
 public:
  static void Describe(eng::TypeBuilder<FixScrollRect>& t) { t.Field("MainScroll", &FixScrollRect::MainScroll); }

  eng::Ref<eng::ScrollRect> MainScroll;  // the outer scroll view

  void OnBeginDrag(eng::PointerEventData& eventData) override;
  void OnDrag(eng::PointerEventData& eventData) override;
  void OnEndDrag(eng::PointerEventData& eventData) override;
  void OnScroll(eng::PointerEventData& eventData) override;
};
