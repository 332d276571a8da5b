// Shows one randomly chosen child of its object and hides the others.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

// On creation every child is listed in child order and hidden, then one of them, drawn
// uniformly, is shown. With no children nothing is shown.
class RandomChildDisplay : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> childGOs;  // filled on creation

  void OnCreate() override;
};
