// The light component: its parameters and the list of enabled lights.
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace eng {

// Keeps the enabled lights in one shared list, in the order they were enabled, and turns a light's
// raw fields into clamped values for drawing.
std::vector<Light*>& Light::EnabledList() {
  static std::vector<Light*> list;
  return list;
}

LightParams Light::Params() const {
  LightParams p;
  const glm::vec3 forward = transform().rotation() * glm::vec3(0.f, 0.f, 1.f);
  // A near-zero forward has no usable direction to normalize, so p then keeps its default one.
  if (glm::dot(forward, forward) > 1e-8f) p.direction = glm::normalize(forward);
  p.sunColor = color;
  p.sunIntensity = std::max(intensity, 0.f);
  p.shadowStrength = std::clamp(shadowStrength, 0.f, 1.f);
  p.shadowSoftness = std::max(shadowSoftness, 0.25f);
  p.shadowDistance = std::max(shadowDistance, 1.f);
  p.skyColor = ambientSkyColor;
  p.groundColor = ambientGroundColor;
  p.ambientIntensity = std::max(ambientIntensity, 0.f);
  p.exposure = std::max(exposure, 0.f);
  return p;
}

Light* Light::Main(const Scene* scene) {
  const std::vector<Light*>& list = EnabledList();
  // Walks from the back, so with A then B enabled B wins, and A takes over again once B is
  // disabled.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (!scene || &(*it)->gameObject().scene() == scene) return *it;
  return nullptr;
}

void Light::OnEnable() {
  std::vector<Light*>& list = EnabledList();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Light::OnDisable() {
  std::vector<Light*>& list = EnabledList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The list holds raw pointers, so a dying light must leave it; erasing an absent one changes
// nothing.
Light::~Light() { OnDisable(); }

}  // namespace eng
