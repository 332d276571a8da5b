// Registration of the game-flow types (state machine, game states, levels, buttons) with the data registry.
#pragma once

namespace eng {
class Registry;
}

// Also registers the core types (observable values) that conditions test. The buttons and
// widgets registered here need only the pointer notifications of the UI; the widgets that
// lay out or draw on the UI module are registered by RegisterWidgetTypes (and the panels
// by RegisterPanelTypes).
void RegisterFlowTypes(eng::Registry& registry);
