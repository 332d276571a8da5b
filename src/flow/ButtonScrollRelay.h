// Takes the drags of a scroll-view button's presses and hands them on to the scroll view.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/UiEventHandlers.h"

class ButtonHolding;

// Added by a ButtonHolding with onScrollRect to its own object, so that the drags of its
// presses come here (and the button keeps its press while the finger moves): each drag
// notification updates the button's pointer and goes on to the first drag handler above the
// button's object, the scroll view.
class ButtonScrollRelay : public eng::Component,
                          public eng::IInitializePotentialDragHandler,
                          public eng::IBeginDragHandler,
                          public eng::IDragHandler,
                          public eng::IEndDragHandler {
 public:
  eng::Ref<ButtonHolding> button;

  void OnInitializePotentialDrag(eng::PointerEventData& eventData) override;
  void OnBeginDrag(eng::PointerEventData& eventData) override;
  void OnDrag(eng::PointerEventData& eventData) override;
  void OnEndDrag(eng::PointerEventData& eventData) override;

 private:
  // The first component above this object that takes drags, or null.
  eng::Component* ScrollView() const;
  void Track(const eng::PointerEventData& eventData) const;
};
