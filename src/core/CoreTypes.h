// Registration of the core types with the data registry.
#pragma once

namespace eng {
class Registry;
}

void RegisterCoreTypes(eng::Registry& registry);
