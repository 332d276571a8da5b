// Camera blends: one weight tween per child of the mixer, replaced child by child.
#include "camera/MixingCameraController.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"

// Blends a camera mixer toward one child by running a separate weight tween for each child. The
// shorter SetCamera overloads fill in changeDuration and easeType and end in the three-argument
// one, which creation also calls with a time of 0. That one replaces the tween in each child's
// slot, so currentTweens stays indexed by child.
void MixingCameraController::Describe(eng::TypeBuilder<MixingCameraController>& t) {
  using C = MixingCameraController;
  t.Field("mixer", &C::mixer)
      .Field("easeType", &C::easeType)
      .Field("changeDuration", &C::changeDuration)
      .Field("gameCameraIndex", &C::gameCameraIndex)
      .Field("awakeCamIndex", &C::awakeCamIndex)
      .Op("SetCamera", static_cast<void (C::*)(int)>(&C::SetCamera))
      .Op("SetChangeDuration", &C::SetChangeDuration);
}

void MixingCameraController::OnCreate() { SetCamera(awakeCamIndex, 0.f, easeType); }

void MixingCameraController::SetCamera(int index) { SetCamera(index, changeDuration, easeType); }

void MixingCameraController::SetCamera(int index, float time) { SetCamera(index, time, easeType); }

void MixingCameraController::SetCamera(int index, float time, eng::Ease ease) {
  // Creation runs before the enable hook, so "active and enabled" is read from the flags.
  if (!enabled() || !gameObject().activeInHierarchy()) return;
  eng::CameraMixer* m = mixer.Get();
  if (!m) return;
  // Index 0 asks for the default, not for child 0: with gameCameraIndex 2, SetCamera(0) raises
  // child 2.
  const int wanted = index == 0 ? gameCameraIndex : index;
  eng::Ref<eng::CameraMixer> target = m;
  const int children = m->ChildCount();
  for (int i = 0; i < children; ++i) {
    const size_t slot = static_cast<size_t>(i);
    // The old tween has to stop first, or two tweens would write the same child's weight.
    if (slot < currentTweens.size()) currentTweens[slot].Kill();
    // The callbacks test the Ref on every call, because the tween can still be running when the
    // mixer is gone.
    eng::Tween tween = eng::Tweens::Float(
                           [target, i]() { return target ? target->GetWeight(i) : 0.f; },
                           [target, i](float w) {
                             if (target) target->SetWeight(i, w);
                           },
                           i == wanted ? 1.f : 0.f, time)
                           .SetEase(ease)
                           .SetTarget(*m);
    if (slot < currentTweens.size())
      currentTweens[slot] = tween;
    else
      currentTweens.push_back(tween);
  }
}

void MixingCameraController::SetChangeDuration(float time) { changeDuration = time; }
