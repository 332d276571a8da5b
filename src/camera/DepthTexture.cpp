// The depth-image request of a camera.
#include "camera/DepthTexture.h"

#include "platform/GameObject.h"

void DepthTexture::OnStart() {
  cam = gameObject().GetComponent<eng::Camera>();
  // The platform camera has no depth-image switch yet; the request is kept here until it has.
  depthRequested_ = cam.Get() != nullptr;
}
