// Asks the camera on the same object for a depth image, for shaders that read one.
#pragma once

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/render/CameraComponent.h"

class DepthTexture : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<DepthTexture>&) {}

  eng::Ref<eng::Camera> cam;  // the camera on this object, found on the first frame

  // The depth image was asked for (the camera was found).
  bool depthRequested() const { return depthRequested_; }

  void OnStart() override;

 private:
  bool depthRequested_ = false;
};
