// The camera component: the lens of a scene camera; the main camera renders the scene.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"

namespace eng {

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.f;      // vertical, degrees
  float orthographicSize = 5.f;  // half the view height, world units
  float nearClip = 0.3f;
  float farClip = 1000.f;
  Color backgroundColor{0.86f, 0.90f, 0.96f, 1.f};

  // The picture size in pixels that screen-space conversions use (set by the render
  // system from the window; 540 x 960 headless).
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  // The first enabled camera on an object tagged "MainCamera" in the active scene (the
  // first in tree order when several qualify), or null. Reads the list of enabled cameras
  // kept by the enable and disable hooks: no scene walk, no allocation.
  static Camera* Main();
  // The same for a given scene.
  static Camera* MainIn(const Scene& scene);

  // This camera's parameters at its transform's current world pose.
  CameraParams Params() const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return eng::ScreenToWorldPoint(Params(), screen); }
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return eng::WorldToScreenPoint(Params(), world); }
  Ray ScreenPointToRay(const glm::vec2& screen) const { return eng::ScreenPointToRay(Params(), screen); }
  Ray ViewportPointToRay(const glm::vec2& viewport) const { return eng::ViewportPointToRay(Params(), viewport); }

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  size_t enabledIndex_ = SIZE_MAX;  // place in the list of enabled cameras
};

}  // namespace eng
