// Registration of the avatar's components with the data registry.
#pragma once

#include "platform/RegistryFwd.h"

// Registers Player. Calling it again does nothing.
void RegisterPlayerTypes(eng::Registry& registry);
