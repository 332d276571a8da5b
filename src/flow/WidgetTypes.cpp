// Registration of the flow widgets that work on UI rectangles and canvases.
#include "flow/WidgetTypes.h"

#include "flow/UI_MoveTween.h"
#include "platform/Registry.h"

void RegisterWidgetTypes(eng::Registry& r) { r.Component<UI_MoveTween>("UI_MoveTween"); }
