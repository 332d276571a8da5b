// The camera component and the main-camera lookup.
#include "platform/render/CameraComponent.h"

#include <string>
#include <vector>

#include "platform/ProcessReset.h"

namespace eng {
namespace {
// Keeps a process-wide list of enabled cameras and one shared picture size, and answers from them
// which camera is the main one. OnEnable and OnDisable maintain the list, and each camera
// remembers its own place in it, so leaving takes constant time. Params copies the lens, the
// transform's pose and the shared size into the plain struct that the camera math works on.
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;

// Every camera between its enable and disable hooks, in no particular order.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::SetScreenSize(int width, int height) {
  g_width = width;
  g_height = height;
  ProcessReset::Register(ResetStage::Services, "screen size", [] { SetScreenSize(kDefaultWidth, kDefaultHeight); });
}
int Camera::screenWidth() { return g_width; }
int Camera::screenHeight() { return g_height; }

Camera* Camera::Main() {
  const Scene* scene = Scene::Active();
  return scene ? MainIn(*scene) : nullptr;
}

Camera* Camera::MainIn(const Scene& scene) {
  static const std::string kTag = "MainCamera";
  Camera* best = nullptr;
  for (Camera* c : EnabledCameras()) {
    // The list spans all scenes and only follows the hooks, so scene, active state, pending
    // destruction and tag are tested at each lookup.
    const GameObject& o = c->gameObject();
    if (&o.scene() != &scene || !c->isActiveAndEnabled() || c->IsDestroyPending() || !o.activeInHierarchy() ||
        !o.CompareTag(kTag))
      continue;
    // The list order changes as cameras leave, so tree order decides between several matches.
    if (!best || scene.PrecedesInTreeOrder(o, best->gameObject())) best = c;
  }
  return best;
}

void Camera::OnEnable() {
  // A second enable must not add the camera twice.
  if (enabledIndex_ != SIZE_MAX) return;
  std::vector<Camera*>& list = EnabledCameras();
  enabledIndex_ = list.size();
  list.push_back(this);
}

void Camera::OnDisable() {
  if (enabledIndex_ == SIZE_MAX) return;
  std::vector<Camera*>& list = EnabledCameras();
  Camera* last = list.back();
  // The last camera fills the gap and learns its new place. If this camera is the last one, these
  // lines change nothing and the pop removes it.
  list[enabledIndex_] = last;
  last->enabledIndex_ = enabledIndex_;
  list.pop_back();
  enabledIndex_ = SIZE_MAX;
}

// Takes the camera off the list if it is still there, so no dangling pointer stays behind; after
// an earlier disable this does nothing.
Camera::~Camera() { OnDisable(); }

CameraParams Camera::Params() const {
  CameraParams p;
  p.position = transform().position();
  p.rotation = transform().rotation();
  p.orthographic = orthographic;
  p.fieldOfView = fieldOfView;
  p.orthographicSize = orthographicSize;
  p.nearClip = nearClip;
  p.farClip = farClip;
  p.pixelWidth = g_width;
  p.pixelHeight = g_height;
  p.backgroundColor = backgroundColor;
  return p;
}

}  // namespace eng
