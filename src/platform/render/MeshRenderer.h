// A built-in low-poly shape drawn at its object's transform: what templates compose into models.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"

namespace eng {

// Draw data only: the render system reads the enabled renderers once per frame. The shape
// is the unit shape of Mesh.h scaled by the object's world transform.
class MeshRenderer : public Component {
 public:
  PrimitiveShape shape = PrimitiveShape::Box;
  // The shared colour of this renderer's material.
  Color color{1.f, 1.f, 1.f, 1.f};
  bool castShadows = true;
  bool receiveShadows = true;
  bool unlit = false;

  // Gives this renderer its own material instance with colour c (other renderers that
  // shared the colour keep theirs).
  void SetColor(const Color& c) {
    color = c;
    ownMaterial_ = true;
  }
  bool hasOwnMaterial() const { return ownMaterial_; }

  // Every renderer that is enabled on an active object, in no particular order: the list
  // a frame draws from, kept up to date by the enable and disable hooks.
  static const std::vector<MeshRenderer*>& Enabled();

  // The own material instance the render system made for this renderer, tagged with the
  // render system's generation (a material from an earlier renderer reads as none).
  struct OwnMaterial {
    SurfaceMaterialId id;
    uint32_t generation = 0;
  };
  OwnMaterial& ownMaterial() { return material_; }
  // Own materials of destroyed renderers, for the render system to free.
  static std::vector<OwnMaterial>& ReleasedMaterials();

  ~MeshRenderer() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool ownMaterial_ = false;
  size_t enabledIndex_ = SIZE_MAX;
  OwnMaterial material_;
};

}  // namespace eng
