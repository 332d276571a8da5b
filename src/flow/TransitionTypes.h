// Registration of the transition screens with the data registry.
#pragma once

namespace eng {
class Registry;
}

// Registers TransitionScreen and TransitionScreenManager (operations TriggerTransition,
// with an optional state, and TriggerTransitionEvent). Kept apart from RegisterFlowTypes
// because transitions draw on the UI and animation modules, which the state machine does
// not need.
void RegisterTransitionTypes(eng::Registry& registry);
