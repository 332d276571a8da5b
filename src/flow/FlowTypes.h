// Registration of the game-flow types (state machine, game states, levels) with the data registry.
#pragma once

namespace eng {
class Registry;
}

// Also registers the core types (observable values) that conditions test.
void RegisterFlowTypes(eng::Registry& registry);
