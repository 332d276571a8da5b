// Forwarding a level's shake to the single camera shaker.
#include "camera/ShakeRequest.h"

#include "camera/VirtualCamShaking.h"
#include "platform/Registry.h"

void ShakeRequest::Describe(eng::TypeBuilder<ShakeRequest>& t) {
  t.Op("ShakeCamera", static_cast<void (ShakeRequest::*)(float)>(&ShakeRequest::ShakeCamera));
}

void ShakeRequest::ShakeCamera(float delay) { VirtualCamShaking::Instance()->ShakeCamera(delay); }
