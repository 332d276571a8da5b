// Component: enable flag and routine ownership.
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace eng {

// Keeps a component's enabled flag and passes state changes and routine calls to the owner's
// scene; owner_ is dereferenced unchecked, so a component must be attached before use.
Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the owner is still being constructed only the flag changes, and no hook update is
  // requested.
  if (!owner_->constructing_) owner_->scene().UpdateComponentState(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!owner_->activeInHierarchy() || destroyPending_) {
    Log::Error("Routine couldn't be started because the object '" + owner_->GetName() + "' is inactive");
    return {};
  }
  return owner_->scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { owner_->scene().routines().Stop(id); }

void Component::StopAllRoutines() { owner_->scene().routines().StopAll(*this); }

}  // namespace eng
