// Registration of the camera types: follow camera, view-area markers, frame-rate display, shakes,
// blends, image effects, render scale and the pan-and-zoom rig.
#include "camera/CameraTypes.h"

#include "camera/CameraFollower.h"
#include "camera/CameraLimiter.h"
#include "camera/CameraShaking.h"
#include "camera/DepthTexture.h"
#include "camera/DynamicResolution.h"
#include "camera/FixScrollRect.h"
#include "camera/FpsDisplay.h"
#include "camera/MixingCameraController.h"
#include "camera/PostProcessor.h"
#include "camera/ScrollManager.h"
#include "camera/ShakeRequest.h"
#include "camera/VirtualCamShaking.h"
#include "platform/Registry.h"

template <>
const std::vector<std::pair<std::string, CameraFollower::Axes>>& eng::EnumInfo<CameraFollower::Axes>::Values() {
  using A = CameraFollower::Axes;
  static const std::vector<std::pair<std::string, A>> v{{"None", A::None}, {"X", A::X}, {"Y", A::Y}, {"Z", A::Z}};
  return v;
}

namespace {

void RegisterFollowCamera(eng::Registry& r) {
  r.Component<CameraFollower>("CameraFollower");
  r.Component<CameraLimiter>("CameraLimiter");
}

void RegisterDisplays(eng::Registry& r) { r.Component<FpsDisplay>("FpsDisplay"); }

// Shakes, blends, image effects, the render-scale control and the pan-and-zoom rig. The
// easing names of MixingCameraController.easeType come with the flow library.
void RegisterPresentation(eng::Registry& r) {
  r.Component<CameraShaking>("CameraShaking");
  r.Component<VirtualCamShaking>("VirtualCamShaking");
  r.Component<ShakeRequest>("ShakeRequest");
  r.Component<MixingCameraController>("MixingCameraController");
  r.Component<PostProcessor>("PostProcessor");
  r.Component<DepthTexture>("DepthTexture");
  r.Component<DynamicResolution>("DynamicResolution");
  r.Component<ScrollManager>("ScrollManager");
  r.Component<FixScrollRect>("FixScrollRect");
}

}  // namespace

void RegisterCameraTypes(eng::Registry& r) {
  RegisterFollowCamera(r);
  RegisterDisplays(r);
  RegisterPresentation(r);
}
