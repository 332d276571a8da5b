// Starting and stepping a state machine.
#include "flow/StateMachineManager.h"

#include "platform/Log.h"

// Builds the runner on start, then steps it while the description is set. The starting state is
// entered inside the constructor, before SetRunner, so a request its behaviours make through the
// description does not reach the new runner.
void StateMachineManager::OnStart() {
  StateMachineDescription* d = description.Get();
  if (!d) return;
  if (!d->StartingState()) {
    eng::Log::Error("The State Machine \"" + d->GetName() + "\" needs a starting state.");
    return;
  }
  _runner = std::make_shared<StateMachineRunner>(*d);
  d->SetRunner(_runner);
}

void StateMachineManager::OnPhysicsStep() {
  if (_runner && description) _runner->FixedUpdate();
}

void StateMachineManager::OnFrame() {
  if (_runner && description) _runner->Update();
}
