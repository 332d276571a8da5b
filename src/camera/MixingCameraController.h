// Switches a camera mixer between its child views by tweening their blend weights.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "platform/Easing.h"
#include "platform/RegistryFwd.h"
#include "platform/Tween.h"
#include "platform/animation/CameraMixer.h"

// A blend sends the wanted child's weight to 1 and every other child's to 0. A blend asked
// for during another replaces it child by child, each new tween starting from the weight
// the old one had reached. Requests while the controller is inactive are dropped.
class MixingCameraController : public Singleton<MixingCameraController> {
 public:
  static void Describe(eng::TypeBuilder<MixingCameraController>& t);

  eng::Ref<eng::CameraMixer> mixer;             // the mixer whose children are blended
  eng::Ease easeType = eng::Ease::InOutSine;    // easing when none is given
  float changeDuration = 1.f;                   // blend seconds when none are given
  int gameCameraIndex = 0;                      // the child used when index 0 is asked for
  int awakeCamIndex = 0;                        // the child shown from creation on
  std::vector<eng::Tween> currentTweens;        // slot i: the running weight tween of child i

  void SetCamera(int index);
  void SetCamera(int index, float time);
  // Blends to child `index` (gameCameraIndex for 0) over `time` seconds; an index past
  // the children sends every weight to 0.
  void SetCamera(int index, float time, eng::Ease ease);
  void SetChangeDuration(float time);

  void OnCreate() override;
};
