// A built-in low-poly shape drawn at its object's transform: what templates compose into models.
#pragma once

#include "platform/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"

namespace eng {

// Draw data only: the render system reads every active renderer once per frame. The shape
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

 private:
  bool ownMaterial_ = false;
};

}  // namespace eng
