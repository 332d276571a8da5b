// Takes the drags of a scroll-view button's presses and hands them on to the scroll view.
#include "flow/ButtonScrollRelay.h"

#include "flow/ButtonHolding.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

// Sits between a button and the scroll view above it. Each drag notification first updates the
// button's tracked pointer, which its drag watch reads, and then goes to the nearest active
// ancestor component that handles drags. That ancestor is looked up again for every notification,
// so changes in the hierarchy are followed and nothing is cached.
eng::Component* ButtonScrollRelay::ScrollView() const {
  for (eng::Transform* p = transform().parent(); p; p = p->parent()) {
    eng::GameObject& o = p->gameObject();
    if (!o.activeInHierarchy()) continue;
    for (const auto& c : o.components())
      if (c->isActiveAndEnabled() && dynamic_cast<eng::IDragHandler*>(c.get())) return c.get();
  }
  return nullptr;
}

void ButtonScrollRelay::Track(const eng::PointerEventData& eventData) const {
  if (ButtonHolding* b = button.Get()) b->TrackPointer(eventData);
}

void ButtonScrollRelay::OnInitializePotentialDrag(eng::PointerEventData& eventData) {
  Track(eventData);
  // The scroll view is chosen for handling drags alone, so each further drag interface is tested
  // by its own cast; a missing one, or no scroll view, ends the forwarding here.
  if (auto* h = dynamic_cast<eng::IInitializePotentialDragHandler*>(ScrollView()))
    h->OnInitializePotentialDrag(eventData);
}

void ButtonScrollRelay::OnBeginDrag(eng::PointerEventData& eventData) {
  Track(eventData);
  if (auto* h = dynamic_cast<eng::IBeginDragHandler*>(ScrollView())) h->OnBeginDrag(eventData);
}

void ButtonScrollRelay::OnDrag(eng::PointerEventData& eventData) {
  Track(eventData);
  if (auto* h = dynamic_cast<eng::IDragHandler*>(ScrollView())) h->OnDrag(eventData);
}

void ButtonScrollRelay::OnEndDrag(eng::PointerEventData& eventData) {
  Track(eventData);
  if (auto* h = dynamic_cast<eng::IEndDragHandler*>(ScrollView())) h->OnEndDrag(eventData);
}
