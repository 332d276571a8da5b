// The sample walker's round of targets.
#include "dev/SampleNavWalker.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"

// Walks an agent round a list of targets with a pause at each. SendToCurrent requests a path and
// resets the wait; OnFrame watches for the path to end, counts the arrival, waits, steps the index
// and sends again.
void SampleNavWalker::Describe(eng::TypeBuilder<SampleNavWalker>& t) {
  t.Field("targets", &SampleNavWalker::targets).Field("pause", &SampleNavWalker::pause);
}

void SampleNavWalker::OnStart() {
  agent_ = gameObject().GetComponent<eng::NavMeshAgent>();
  animator_ = gameObject().GetComponent<eng::Animator>();
  SendToCurrent();
}

void SampleNavWalker::SendToCurrent() {
  if (!agent_ || targets.empty()) return;
  // When SetDestination returns false, walking_ is false too, so OnFrame waits out the pause and
  // tries the next target without counting an arrival.
  if (eng::Transform* target = targets[current_ % targets.size()].Get()) walking_ = agent_->SetDestination(target->position());
  waited_ = 0.f;
}

void SampleNavWalker::OnFrame() {
  if (!agent_ || targets.empty()) return;
  if (animator_ && agent_->speed > 0.f)
    animator_->SetFloat("Velocity", std::min(glm::length(agent_->velocity()) / agent_->speed, 1.f));
  if (walking_) {
    // Pending is tested as well, so a path still being worked out isn't taken for an arrival.
    if (agent_->pathPending() || agent_->hasPath()) return;
    walking_ = false;
    ++arrivals;
  }
  waited_ += eng::Time::deltaTime();
  if (waited_ < pause) return;
  current_ = (current_ + 1) % targets.size();
  SendToCurrent();
}
