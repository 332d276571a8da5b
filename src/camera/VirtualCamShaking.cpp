// The virtual-camera shake: a noise gain held for a time, then dropped to 0.
#include "camera/VirtualCamShaking.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"

// Runs a shake as a raised gain with a countdown. Either ShakeCamera sets the gain and shakeTimer,
// and OnFrame drops the gain to 0 when the time runs out. A new shake replaces the running one,
// and without a noise component SetGain does nothing.
void VirtualCamShaking::Describe(eng::TypeBuilder<VirtualCamShaking>& t) {
  t.Field("intensity", &VirtualCamShaking::intensity)
      .Op("ShakeCamera", static_cast<void (VirtualCamShaking::*)(float)>(&VirtualCamShaking::ShakeCamera));
}

void VirtualCamShaking::OnCreate() {
  virtualCamera = gameObject().GetComponent<eng::VirtualCamera>();
  noise = gameObject().GetComponent<eng::CameraNoise>();
  // Must follow the lookup, since SetGain reaches the component through noise.
  SetGain(0.f);
}

void VirtualCamShaking::SetGain(float gain) {
  if (eng::CameraNoise* n = noise.Get()) n->SetAmplitudeGain(gain);
}

void VirtualCamShaking::ShakeCamera(float delay) {
  SetGain(intensity);
  shakeTimer = delay;
}

void VirtualCamShaking::ShakeCamera(float newIntensity, float delay) {
  SetGain(newIntensity);
  shakeDelay = delay;
  shakeIntensity = newIntensity;
  shakeTimer = delay;
}

void VirtualCamShaking::OnFrame() {
  // Idle frames stop here, so the gain is cleared once per shake.
  if (shakeTimer <= 0.f) return;
  shakeTimer -= eng::Time::deltaTime();
  if (shakeTimer <= 0.f) SetGain(0.f);
}
