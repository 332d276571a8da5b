// Shows one randomly chosen child of its object and hides the others.
#include "flow/RandomChildDisplay.h"

#include "platform/Random.h"
#include "platform/Transform.h"

void RandomChildDisplay::OnCreate() {
  for (eng::Transform* child : transform().children()) {
    childGOs.emplace_back(&child->gameObject());
    child->gameObject().SetActive(false);
  }
  if (childGOs.empty()) return;
  const int pick = eng::Random::Range(0, static_cast<int>(childGOs.size()));
  if (eng::GameObject* shown = childGOs[static_cast<size_t>(pick)].Get()) shown->SetActive(true);
}
