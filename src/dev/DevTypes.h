// Registration of the development and sample components.
#pragma once

namespace eng {
class Registry;
}

void RegisterDevTypes(eng::Registry& registry);
