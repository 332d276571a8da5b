// One leg of the sample mover's script: a ground direction held for a time.
#pragma once

#include <glm/vec2.hpp>

#include "platform/Registry.h"

struct SampleMove {
  static void Describe(eng::TypeBuilder<SampleMove>& t) {
    t.Field("direction", &SampleMove::direction).Field("seconds", &SampleMove::seconds);
  }

  glm::vec2 direction{0.f};  // world x and z; length at most 1 (longer is scaled down)
  float seconds = 1.f;
};
