// A place the player should go next: registers itself in the shared target set while active.
#include "guidance/PointerTarget.h"

#include <glm/geometric.hpp>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"

// Puts a scene marker into the shared target set while it is shown and takes it out when it is
// switched off. Authored events reach the operations by the names bound here. Activation shows the
// object before registering it, and OnDisable leads into Deactivation, so hiding the object by
// other means also unregisters it. IsClosest reads the same set back to tell whether this marker
// is the nearest one.
void PointerTarget::Describe(eng::TypeBuilder<PointerTarget>& t) {
  t.Field("pointerTargetsRuntimeRef", &PointerTarget::pointerTargetsRuntimeRef)
      .Field("animator", &PointerTarget::animator)
      .Field("targetType", &PointerTarget::targetType)
      .Field("showArrow", &PointerTarget::showArrow)
      .Op("Init", &PointerTarget::Init)
      .Op("Activation", &PointerTarget::Activation)
      .Op("Deactivation", &PointerTarget::Deactivation)
      .Op("ObjectTaken", &PointerTarget::ObjectTaken)
      .Op("ReActivateWithDelay", &PointerTarget::ReActivateWithDelay);
}

void PointerTarget::OnCreate() {
  eng::Transform& self = transform();
  if (!showArrow && self.childCount() > 0) self.GetChild(0)->gameObject().SetActive(false);
  // A target authored inactive is created by its first Activation, which must not be undone.
  if (!activating_) gameObject().SetActive(false);
}

// For a target registered once that was already deactivated, this second pass finds no entry to
// remove and leaves the set unchanged.
void PointerTarget::OnDisable() { Deactivation(); }

void PointerTarget::Init() {
  if (eng::Animator* a = animator.Get()) a->SetEnabled(false);
  gameObject().SetActive(false);  // its disable hook unregisters it
}

void PointerTarget::Activation() {
  activating_ = true;
  gameObject().SetActive(true);
  activating_ = false;
  if (eng::Animator* a = animator.Get()) {
    a->SetEnabled(true);
    a->Rebind();
  }
  // Each call appends one entry, and one Deactivation takes one back.
  if (PointerTargetsRuntimeRef* set = pointerTargetsRuntimeRef.Get()) set->AddPointerTarget(&gameObject(), true);
}

void PointerTarget::Deactivation() {
  if (eng::Animator* a = animator.Get()) a->SetTrigger("Close");
  if (PointerTargetsRuntimeRef* set = pointerTargetsRuntimeRef.Get()) set->RemovePointerTarget(&gameObject());
}

void PointerTarget::ObjectTaken() {
  if (eng::Animator* a = animator.Get()) a->SetTrigger("Close");
}

void PointerTarget::ReActivateWithDelay() { StartRoutine(ReActivateRoutine()); }

eng::Routine PointerTarget::ReActivateRoutine() {
  float countdown = 1.f;
  while (countdown > 0.f) {
    // The first subtraction comes before the first wait. With frames of 0.25 s the countdown goes
    // 0.75, 0.5, 0.25, 0, and "Open" fires after the fourth wait.
    countdown -= eng::Time::deltaTime();
    co_await eng::NextFrame();
  }
  if (eng::Animator* a = animator.Get()) a->SetTrigger("Open");
}

bool PointerTarget::IsClosest(const glm::vec3& refPos) const {
  const PointerTargetsRuntimeRef* set = pointerTargetsRuntimeRef.Get();
  if (!set) return false;
  const eng::GameObject* nearest = nullptr;
  float best = 0.f;
  for (const eng::Ref<eng::GameObject>& entry : set->currentTargets) {
    const eng::GameObject* o = entry.Get();
    // Entries whose object is gone stay in the set, so they are passed over here.
    if (!o) continue;
    const float d = glm::distance(o->transform().position(), refPos);
    if (!nearest || d < best) {
      nearest = o;
      best = d;
    }
  }
  return nearest == &gameObject();
}
