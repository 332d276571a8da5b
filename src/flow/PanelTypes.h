// Registration of the UI panel types with the data registry.
#pragma once

namespace eng {
class Registry;
}

// Registers UIBehaviour (operations Open, Close) and UIBehaviourBase. Kept apart from
// RegisterFlowTypes because panels draw on the UI and animation modules, which the state
// machine does not need. Calling it again does nothing.
void RegisterPanelTypes(eng::Registry& registry);
