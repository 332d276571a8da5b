// States forward their notifications to their behaviours in list order.
#include "flow/State.h"

// Passes each notification to the behaviours in list order, with this state as parent. The loops
// index the list and reread its size on every pass, so an entry appended by a running behaviour is
// reached too and breaks no iterator.
void State::OnEnterState(IStateBehaviour*) {
  for (size_t i = 0; i < stateBehaviours.size(); ++i)
    if (IStateBehaviour* b = stateBehaviours[i].get()) b->OnEnterState(this);
}

void State::OnExitState(IStateBehaviour*) {
  for (size_t i = 0; i < stateBehaviours.size(); ++i)
    if (IStateBehaviour* b = stateBehaviours[i].get()) b->OnExitState(this);
}

void State::OnUpdateState(IStateBehaviour*) {
  for (size_t i = 0; i < stateBehaviours.size(); ++i)
    if (IStateBehaviour* b = stateBehaviours[i].get()) b->OnUpdateState(this);
}

void State::OnFixedUpdate(IStateBehaviour*) {
  for (size_t i = 0; i < stateBehaviours.size(); ++i)
    if (IStateBehaviour* b = stateBehaviours[i].get()) b->OnFixedUpdate(this);
}
