// Choosing the live virtual camera and driving the main camera with it.
#include "platform/animation/CameraBrain.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"
#include "platform/animation/CameraMixer.h"
#include "platform/animation/VirtualCamera.h"
#include "platform/render/CameraComponent.h"

namespace eng {
namespace {

// Keeps the list of registered virtual cameras and, on each update, copies the state of one of
// them into the main camera. Cameras below an enabled mixer, at any depth, are passed over; the
// search starts at the parent, so a mixer does not exclude itself. List order matters, as it
// settles ties in priority.
bool UnderEnabledMixer(const VirtualCamera& camera) {
  for (const Transform* p = camera.transform().parent(); p; p = p->parent())
    if (const auto* m = p->gameObject().GetComponent<CameraMixer>(); m && m->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

CameraBrain& CameraBrain::Instance() {
  static CameraBrain brain;
  // A function-local static, so the reset hook is registered once, on the first call.
  static const bool registered =
      (ProcessReset::Register(ResetStage::Scene, "camera brain", &CameraBrain::ResetForTests), true);
  (void)registered;
  return brain;
}

void CameraBrain::ResetForTests() {
  CameraBrain& brain = Instance();
  brain.cameras_.clear();
  brain.active_.Reset();
  brain.main_.Reset();
}

void CameraBrain::Register(VirtualCamera& camera) {
  Engine::AddSystem(this);
  // Removing first avoids duplicates and moves a camera that registers again to the back, where it
  // wins ties.
  Unregister(camera);
  cameras_.emplace_back(&camera);
}

void CameraBrain::Unregister(VirtualCamera& camera) {
  cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                [&](const Ref<VirtualCamera>& r) { return !r || r.Get() == &camera; }),
                 cameras_.end());
}

void CameraBrain::UpdateMainCamera() {
  Scene* scene = Scene::Active();
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& r : cameras_) {
    VirtualCamera* c = r.Get();
    if (!c || &c->gameObject().scene() != scene || UnderEnabledMixer(*c)) continue;
    // With >= the later entry wins a tie: priorities 10, 20, 20 pick the third.
    if (!best || c->priority >= best->priority) best = c;
  }
  // Stored before the early return, so ActiveCamera becomes null when no camera qualifies.
  active_ = best;
  if (!best) return;
  Camera* main = main_.Get();
  // The cached camera is kept while it is enabled, tagged and in the active scene; otherwise it is
  // looked up again.
  if (!main || !main->isActiveAndEnabled() || !main->gameObject().CompareTag("MainCamera") ||
      &main->gameObject().scene() != scene) {
    main = Camera::Main();
    main_ = main;
  }
  if (!main) return;
  const CameraState s = best->State();
  main->transform().SetPositionAndRotation(s.position, s.rotation);
  main->fieldOfView = s.fieldOfView;
  main->orthographicSize = s.orthographicSize;
}

}  // namespace eng
