// Registers the transition screens.
#include "flow/TransitionTypes.h"

#include "flow/TransitionScreen.h"
#include "flow/TransitionScreenManager.h"
#include "platform/Registry.h"

// Makes the transition screen and its manager known to the registry under the names given here.
void RegisterTransitionTypes(eng::Registry& r) {
  r.Component<TransitionScreen>("TransitionScreen");
  r.Component<TransitionScreenManager>("TransitionScreenManager");
}
