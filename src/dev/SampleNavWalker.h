// A sample script that walks a navigation agent from target to target.
#pragma once

#include <vector>

#include "platform/Registry.h"
#include "platform/Transform.h"

namespace eng {
class NavMeshAgent;
}

// Sends the agent on this object to the first of `targets`, and each time it has arrived
// (its path done), after `pause` seconds, to the next one, looping.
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
  size_t current_ = 0;
  float waited_ = 0.f;
  bool walking_ = false;
};
