// A sample script that walks a navigation agent from target to target.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"

namespace eng {
class Animator;
class NavMeshAgent;
}

// Sends the agent on this object to the first of `targets`, and each time it has arrived
// (its path done), after `pause` seconds, to the next one, looping. An Animator on the
// same object, if there is one, gets the agent's speed as a fraction of its top speed in
// the float "Velocity" every frame (the humanoid controller blends idle into walk by it).
class SampleNavWalker : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<SampleNavWalker>& t);

  std::vector<eng::Ref<eng::Transform>> targets;
  float pause = 1.f;  // seconds at each target

  int arrivals = 0;  // targets reached since creation

  void OnStart() override;
  void OnFrame() override;

 private:
  void SendToCurrent();

  eng::NavMeshAgent* agent_ = nullptr;
  eng::Animator* animator_ = nullptr;
  size_t current_ = 0;
  float waited_ = 0.f;
  bool walking_ = false;
};
