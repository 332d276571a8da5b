// Timed and continuous random shakes of an object's local position.
#include "camera/CameraShaking.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Time.h"

// Jolts a transform from routines that advance one step per frame. OnEnable stores the target's
// local position as the rest position; the shake routines then add offsets to whatever position
// they find, and only ResetToOriginalPos brings the stored one back. The rest position therefore
// has to be captured before a shake starts.
void CameraShaking::Describe(eng::TypeBuilder<CameraShaking>& t) {
  t.Field("camTransform", &CameraShaking::camTransform)
      .Field("shakeAmount", &CameraShaking::shakeAmount)
      .Field("decreaseFactor", &CameraShaking::decreaseFactor)
      .Op("Shake", &CameraShaking::Shake)
      .Op("EnableShaking", &CameraShaking::EnableShaking)
      .Op("DisableShaking", &CameraShaking::DisableShaking)
      .Op("ResetToOriginalPos", &CameraShaking::ResetToOriginalPos);
}

void CameraShaking::OnCreate() {
  if (!camTransform) camTransform = &transform();
}

void CameraShaking::OnEnable() {
  if (eng::Transform* t = Target()) originalPos = t->localPosition();
}

eng::Transform* CameraShaking::Target() const { return camTransform.Get(); }

void CameraShaking::Shake(float duration) { StartRoutine(ShakeRoutine(duration)); }

void CameraShaking::EnableShaking() { StartRoutine(ContinuousShake()); }

void CameraShaking::DisableShaking() {
  // Routines stop before the reset so that none of them adds another offset afterwards.
  StopAllRoutines();
  ResetToOriginalPos();
}

void CameraShaking::ResetToOriginalPos() {
  if (eng::Transform* t = Target()) t->SetLocalPosition(originalPos);
}

eng::Routine CameraShaking::ShakeRoutine(float duration) {
  float left = duration;
  while (left > 0.f) {
    if (eng::Transform* t = Target()) t->SetLocalPosition(t->localPosition() + eng::Random::insideUnitSphere() * shakeAmount);
    // With a duration of 1 and a decreaseFactor of 2 the shake lasts about half a second. The
    // factor must be above zero for the loop to end.
    left -= eng::Time::deltaTime() * decreaseFactor;
    co_await eng::NextFrame();
  }
  // A duration of zero or less skips the loop, so such a call only resets the position.
  ResetToOriginalPos();
  co_await eng::NextFrame();
}

eng::Routine CameraShaking::ContinuousShake() {
  for (;;) {
    if (eng::Transform* t = Target()) t->SetLocalPosition(t->localPosition() + eng::Random::insideUnitSphere());
    co_await eng::NextFrame();
  }
}
