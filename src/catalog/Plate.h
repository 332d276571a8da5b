// Marks a plate template and its copies: the plate pool and the stacks find plates through it.
#pragma once

#include "platform/Component.h"
#include "platform/Registry.h"

// No state of its own: a plate is a scene object carrying this component, lent out by the
// plate pool and moved between the avatar's stack and the tables.
class Plate : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<Plate>&) {}
};
