// Forwarding of drag and scroll notifications to the outer scroll view.
#include "camera/FixScrollRect.h"

// Passes four kinds of pointer notification, with the same event object, to the scroll view in
// MainScroll, so gestures over the nested view reach the outer one. Without a MainScroll they are
// dropped.
void FixScrollRect::OnBeginDrag(eng::PointerEventData& eventData) {
  if (eng::ScrollRect* s = MainScroll.Get()) s->OnBeginDrag(eventData);
}

void FixScrollRect::OnDrag(eng::PointerEventData& eventData) {
  if (eng::ScrollRect* s = MainScroll.Get()) s->OnDrag(eventData);
}

void FixScrollRect::OnEndDrag(eng::PointerEventData& eventData) {
  if (eng::ScrollRect* s = MainScroll.Get()) s->OnEndDrag(eventData);
}

void FixScrollRect::OnScroll(eng::PointerEventData& eventData) {
  if (eng::ScrollRect* s = MainScroll.Get()) s->OnScroll(eventData);
}
