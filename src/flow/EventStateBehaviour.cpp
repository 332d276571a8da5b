// Event assets raised by a state's notifications.
#include "flow/EventStateBehaviour.h"

namespace {
// Forwards each of a state's four notifications to its own event asset through one null-checked
// helper, so unset events are skipped and the parent state is not used.
void InvokeIfSet(const eng::Ref<Event>& e) {
  if (Event* event = e.Get()) event->Invoke();
}
}  // namespace

void EventStateBehaviour::OnEnterState(IStateBehaviour*) { InvokeIfSet(onEnter); }
void EventStateBehaviour::OnExitState(IStateBehaviour*) { InvokeIfSet(onExit); }
void EventStateBehaviour::OnUpdateState(IStateBehaviour*) { InvokeIfSet(onUpdate); }
void EventStateBehaviour::OnFixedUpdate(IStateBehaviour*) { InvokeIfSet(onFixedUpdate); }
