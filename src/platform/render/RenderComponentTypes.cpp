// Registers the render components and the primitive shape names with the data registry.
#include "platform/render/RenderComponentTypes.h"

#include "platform/Registry.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/ForegroundGroup.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace eng {

// Ties text names to the primitive shapes and to the render components' members, so that code
// holding only a name can reach them. The shape table is built on the first call and handed out by
// reference from then on. RegisterRenderTypes fills the Registry it is given, one chain of calls
// per component, pairing each name with a member pointer. Renaming a member therefore breaks the
// build here, while its text name changes only if the string is edited.
template <>
const std::vector<std::pair<std::string, PrimitiveShape>>& EnumInfo<PrimitiveShape>::Values() {
  // Each name stands beside its value, so the entries need not follow the enum's order; a new
  // shape needs its own entry to have a name.
  static const std::vector<std::pair<std::string, PrimitiveShape>> v{
      {"Box", PrimitiveShape::Box},         {"Cylinder", PrimitiveShape::Cylinder},
      {"Sphere", PrimitiveShape::Sphere},   {"Capsule", PrimitiveShape::Capsule},
      {"Cone", PrimitiveShape::Cone},       {"Torus", PrimitiveShape::Torus},
      {"Quad", PrimitiveShape::Quad},       {"Plane", PrimitiveShape::Plane}};
  return v;
}

void RegisterRenderTypes(Registry& r) {
  r.Component<MeshRenderer>("MeshRenderer")
      .Field("shape", &MeshRenderer::shape)
      .Field("color", &MeshRenderer::color)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows)
      .Field("unlit", &MeshRenderer::unlit)
      .Op("SetColor", &MeshRenderer::SetColor);
  // Registered by name alone, with no field exposed.
  r.Component<ForegroundGroup>("ForegroundGroup");
  r.Component<Camera>("Camera")
      .Field("orthographic", &Camera::orthographic)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("backgroundColor", &Camera::backgroundColor);
  r.Component<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowSoftness", &Light::shadowSoftness)
      .Field("shadowDistance", &Light::shadowDistance)
      .Field("ambientSkyColor", &Light::ambientSkyColor)
      .Field("ambientGroundColor", &Light::ambientGroundColor)
      .Field("ambientIntensity", &Light::ambientIntensity)
      .Field("exposure", &Light::exposure);
}

}  // namespace eng
