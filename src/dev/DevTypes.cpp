// Registers the development and sample components.
#include "dev/DevTypes.h"

#include "dev/FlowDemo.h"
#include "platform/Registry.h"

void RegisterDevTypes(eng::Registry& r) { r.Component<FlowDemo>("FlowDemo"); }
