// The camera component and the main-camera lookup.
#include "platform/render/CameraComponent.h"

namespace eng {
namespace {
int g_width = 540;
int g_height = 960;
}  // namespace

void Camera::SetScreenSize(int width, int height) {
  g_width = width;
  g_height = height;
}
int Camera::screenWidth() { return g_width; }
int Camera::screenHeight() { return g_height; }

Camera* Camera::Main() {
  Scene* scene = Scene::Active();
  if (!scene) return nullptr;
  std::vector<Camera*> cams;
  scene->FindObjectsOfType<Camera>(cams);
  for (Camera* c : cams)
    if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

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
