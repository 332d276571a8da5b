// Registration of the render components with the data registry.
#pragma once

namespace eng {

class Registry;

// MeshRenderer (with the PrimitiveShape names), Camera and Light with their authored fields.
void RegisterRenderTypes(Registry& registry);

}  // namespace eng
