// Hub announcements of a state's enter, exit, frame and physics notifications.
#include "flow/BasicStateBehaviour.h"

#include "core/EventProvider.h"

// Turns a state's four notifications into plain hub events. Each handler passes its slot to Raise,
// which picks the matching name from a small cache and invokes it. For a parent named "Menu",
// entering raises "OnMenuEnter" and a physics step raises "OnMenuFixedUpdate".
const std::string& BasicStateBehaviour::Name() const {
  static const std::string name = "BasicStateBehaviour";
  return name;
}

void BasicStateBehaviour::OnEnterState(IStateBehaviour* parentState) { Raise(parentState, kEnter); }
void BasicStateBehaviour::OnExitState(IStateBehaviour* parentState) { Raise(parentState, kExit); }
void BasicStateBehaviour::OnUpdateState(IStateBehaviour* parentState) { Raise(parentState, kUpdate); }
void BasicStateBehaviour::OnFixedUpdate(IStateBehaviour* parentState) { Raise(parentState, kFixedUpdate); }

void BasicStateBehaviour::Raise(IStateBehaviour* parentState, Slot slot) {
  if (!parentState) return;
  const std::string& parentName = parentState->Name();
  // The name is compared as well as the pointer: a parent can change its name, and a new parent
  // can sit at the address of a destroyed one. Either case would otherwise raise the old names.
  if (parentState != namesParent_ || parentName != namesParentName_) {
    static const char* const kSuffix[kSlots] = {"Enter", "Exit", "Update", "FixedUpdate"};
    namesParent_ = parentState;
    namesParentName_ = parentName;
    for (int i = 0; i < kSlots; ++i) names_[i].assign("On").append(parentName).append(kSuffix[i]);
  }
  EventProvider::Invoke(names_[slot]);
}
