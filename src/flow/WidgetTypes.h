// Registration of the flow widgets that work on UI rectangles and canvases.
#pragma once

namespace eng {
class Registry;
}

// Registers UI_MoveTween. Kept apart from RegisterFlowTypes because it draws on the UI
// module, which the state machine does not need. Calling it again does nothing.
void RegisterWidgetTypes(eng::Registry& registry);
