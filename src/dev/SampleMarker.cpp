// The sample marker's steering.
#include "dev/SampleMarker.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

// Moves an object over the ground from a 2D direction and keeps it inside a rectangle. OnFrame
// does it all: read, limit, step, clamp, then place and turn in one call.
void SampleMarker::Describe(eng::TypeBuilder<SampleMarker>& t) {
  t.Field("joystick", &SampleMarker::joystick)
      .Field("speed", &SampleMarker::speed)
      .Field("areaMin", &SampleMarker::areaMin)
      .Field("areaMax", &SampleMarker::areaMax);
}

void SampleMarker::OnFrame() {
  const eng::OnScreenJoystick* stick = joystick.Get();
  glm::vec2 dir = stick ? stick->Direction() : eng::Input::MoveDirection();
  // Returning here keeps the last facing and spares LookRotation a zero vector.
  if (glm::dot(dir, dir) < 1e-6f) return;
  // Only longer vectors are shortened, so a half-pushed stick moves at half speed.
  if (glm::length(dir) > 1.f) dir = glm::normalize(dir);
  const glm::vec3 move(dir.x, 0.f, dir.y);
  glm::vec3 p = transform().position() + move * (speed * eng::Time::deltaTime());
  p.x = glm::clamp(p.x, areaMin.x, areaMax.x);
  p.z = glm::clamp(p.z, areaMin.y, areaMax.y);
  transform().SetPositionAndRotation(p, eng::LookRotation(move));
}
