// The UI's view of the screen and the main camera, taken from the camera component.
#include "platform/ui/UiScreen.h"

#include "platform/render/CameraComponent.h"

namespace eng {

// Forwards the UI's screen and camera queries to Camera, looking up the main camera on each call
// instead of keeping it. Without one, the camera queries return false and leave their outputs
// untouched, so callers must test the result before using them.
glm::vec2 UiScreenSize() {
  return {static_cast<float>(Camera::screenWidth()), static_cast<float>(Camera::screenHeight())};
}

bool UiMainCameraRotation(glm::quat& rotation) {
  const Camera* cam = Camera::Main();
  if (!cam) return false;
  rotation = cam->transform().rotation();
  return true;
}

bool UiWorldToScreenPoint(const glm::vec3& world, glm::vec3& screen) {
  const Camera* cam = Camera::Main();
  if (!cam) return false;
  screen = cam->WorldToScreenPoint(world);
  return true;
}

bool UiScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) {
  const Camera* cam = Camera::Main();
  if (!cam) return false;
  const Ray ray = cam->ScreenPointToRay(screen);
  origin = ray.origin;
  direction = ray.direction;
  return true;
}

}  // namespace eng
