// Registration of the settings and text-binding types with the data registry.
#pragma once

namespace eng {
class Registry;
}

void RegisterSettingsTypes(eng::Registry& registry);
