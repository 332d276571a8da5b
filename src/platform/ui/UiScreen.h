// What the UI needs to know about the screen and the main camera.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// The picture size in pixels (the one the cameras use).
glm::vec2 UiScreenSize();
// The main camera's world rotation; false when there is no main camera.
bool UiMainCameraRotation(glm::quat& rotation);
// Screen pixels (world point, camera-forward depth) through the main camera; false
// without one.
bool UiWorldToScreenPoint(const glm::vec3& world, glm::vec3& screen);
// The main camera's ray through a screen point; false without a main camera.
bool UiScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction);

}  // namespace eng
