// Registration of the UI panel types with the data registry.
#pragma once

namespace eng {
class Registry;
}

// Registers UIBehaviour (operations Open, Close), UIBehaviourBase and the keyboard and
// gamepad navigation of panels (PanelKeys, PanelNavigator). Kept apart from
// RegisterFlowTypes because panels draw on the UI and animation modules, which the state
// machine does not need. Calling it again does nothing.
void RegisterPanelTypes(eng::Registry& registry);
