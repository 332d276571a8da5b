// Registration of the camera types: follow camera, view-area markers, frame-rate display, shakes,
// blends, image effects, render scale and the pan-and-zoom rig.
#pragma once

namespace eng {
class Registry;
}

// Registers CameraFollower, CameraLimiter, FpsDisplay, CameraShaking, VirtualCamShaking,
// MixingCameraController, PostProcessor, DepthTexture, DynamicResolution, ScrollManager and
// FixScrollRect. Calling it again does nothing.
void RegisterCameraTypes(eng::Registry& registry);
