// The virtual camera's state, with its noise.
#include "platform/animation/VirtualCamera.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/animation/CameraBrain.h"
#include "platform/animation/CameraNoise.h"

namespace eng {

// Builds a camera state on request from the object's transform, its lens fields and any active
// noise, leaving the transform itself unshaken. Enabling and disabling add and remove the camera
// at the shared brain.
void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
  t.Field("priority", &VirtualCamera::priority)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("orthographicSize", &VirtualCamera::orthographicSize);
}

CameraState VirtualCamera::State() const {
  CameraState s;
  s.position = transform().position();
  s.rotation = transform().rotation();
  s.fieldOfView = fieldOfView;
  s.orthographicSize = orthographicSize;
  if (const CameraNoise* n = Noise(); n && n->isActiveAndEnabled()) {
    // Must come before the rotation changes: the offset is turned by the unshaken rotation. The
    // noise rotation is then multiplied on the right, so it acts about the camera's own axes.
    s.position += s.rotation * n->PositionOffset();
    s.rotation = s.rotation * n->RotationOffset();
  }
  return s;
}

CameraNoise* VirtualCamera::Noise() const { return gameObject().GetComponent<CameraNoise>(); }

void VirtualCamera::OnEnable() { CameraBrain::Instance().Register(*this); }

void VirtualCamera::OnDisable() { CameraBrain::Instance().Unregister(*this); }

}  // namespace eng
