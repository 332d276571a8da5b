// Shakes a virtual camera by raising its noise's amplitude gain for a set time.
#pragma once

#include "core/Singleton.h"
#include "platform/RegistryFwd.h"
#include "platform/animation/CameraNoise.h"
#include "platform/animation/VirtualCamera.h"

// Sits on the virtual camera's object. The gain is a step: full for the given time, then 0.
class VirtualCamShaking : public Singleton<VirtualCamShaking> {
 public:
  static void Describe(eng::TypeBuilder<VirtualCamShaking>& t);

  float intensity = 1.f;                      // gain of the one-argument shake
  eng::Ref<eng::VirtualCamera> virtualCamera;  // found on this object on creation
  eng::Ref<eng::CameraNoise> noise;            // found on this object on creation
  float shakeTimer = 0.f;                     // seconds left of the running shake
  float shakeDelay = 0.f;                     // duration of the last two-argument shake
  float shakeIntensity = 0.f;                 // gain of the last two-argument shake

  // Shakes for `delay` seconds at `intensity`.
  void ShakeCamera(float delay);
  // Shakes for `delay` seconds at the given gain and remembers both.
  void ShakeCamera(float intensity, float delay);

  void OnCreate() override;
  void OnFrame() override;

 private:
  void SetGain(float gain);
};
