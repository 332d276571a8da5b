// Registration of the economy types with the data registry.
#pragma once

namespace eng {
class Registry;
}

void RegisterEconomyTypes(eng::Registry& registry);
