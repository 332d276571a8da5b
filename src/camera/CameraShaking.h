// Random positional jolts of a scene object (normally the camera): timed or continuous.
#pragma once

#include <glm/glm.hpp>

#include "core/Singleton.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

// Shakes move the object's local position by random offsets that accumulate frame after
// frame; a timed shake snaps the object back to originalPos when its time is used up.
// Several shakes may run at once: their offsets add up, and the first to end snaps back.
class CameraShaking : public Singleton<CameraShaking> {
 public:
  static void Describe(eng::TypeBuilder<CameraShaking>& t);

  eng::Ref<eng::Transform> camTransform;  // the shaken object; this object when not set
  float shakeAmount = 0.7f;               // radius of a timed shake's offset per frame (world units)
  float decreaseFactor = 1.f;             // duration units a timed shake uses per second
  glm::vec3 originalPos{0.f};             // the rest position (local), captured when enabled

  // Shakes for `duration` units of decreaseFactor time, then snaps back to originalPos.
  void Shake(float duration);
  // Shakes by up to one world unit per frame until DisableShaking.
  void EnableShaking();
  // Stops every shake of this component and puts the object back at originalPos.
  void DisableShaking();
  void ResetToOriginalPos();

  void OnCreate() override;
  void OnEnable() override;

 private:
  eng::Routine ShakeRoutine(float duration);
  eng::Routine ContinuousShake();
  eng::Transform* Target() const;
};
