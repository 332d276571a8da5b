// The scene's sun: a directional light component with its shadow and ambient settings.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/render/RenderTypes.h"

namespace eng {

class Scene;

// The light travels along its transform's +Z (the way a camera at the same pose looks).
// The render system uses the most recently enabled light; with none, a default sun
// (LightParams' defaults) lights the scene.
class Light : public Component {
 public:
  Color color{1.f, 0.94f, 0.84f, 1.f};
  float intensity = 1.f;
  float shadowStrength = 0.72f;  // 0 = no shadow, 1 = only ambient light in shadow
  float shadowSoftness = 2.f;    // filter spread in shadow-map texels
  float shadowDistance = 60.f;   // farthest ground distance from the camera with shadows
  // Hemisphere ambient: from above and bounced from below.
  Color ambientSkyColor{0.50f, 0.64f, 1.f, 1.f};
  Color ambientGroundColor{0.92f, 0.78f, 0.62f, 1.f};
  float ambientIntensity = 0.6f;
  float exposure = 1.f;

  // The light's parameters at its transform's current world pose (fog is left default).
  LightParams Params() const;

  // The light a scene is drawn with: its most recently enabled light (of any scene when
  // scene is null), or null.
  static Light* Main(const Scene* scene = nullptr);

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;

 private:
  static std::vector<Light*>& EnabledList();
};

}  // namespace eng
