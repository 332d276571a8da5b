// One pooled guest: colour, walking and arrival tests, sitting, getting up and leaving.
#include "restaurant/Customer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/navigation/NavMeshAgent.h"
#include "restaurant/Table.h"
#include "restaurant/TableSlot.h"

// Takes a pooled guest through its visit: to the chair, seated, and back to the spawn point, where
// it deactivates itself. SetOrigin and SetChairTransform prepare the visit, OnFrame watches for
// arrival, and GoOut starts the way back through two timed routines. theDirection tells OnFrame
// which target counts, and the agent is on only while the guest should walk. slotReleasePending_
// lets either the timer or deactivation free the seat, whichever comes first.
template <>
const std::vector<std::pair<std::string, directionName>>& eng::EnumInfo<directionName>::Values() {
  static const std::vector<std::pair<std::string, directionName>> v{{"CHAIR", directionName::CHAIR},
                                                                    {"SPAWN", directionName::SPAWN}};
  return v;
}

void Customer::Describe(eng::TypeBuilder<Customer>& t) {
  t.Field("theDirection", &Customer::theDirection)
      .Field("myAgent", &Customer::myAgent)
      .Field("animator", &Customer::animator)
      .Field("animVelocityFactor", &Customer::animVelocityFactor)
      .Field("targetAnimVelocityMagSmoothed", &Customer::targetAnimVelocityMagSmoothed)
      .Field("targetAnimVelocityMag", &Customer::targetAnimVelocityMag)
      .Field("renderer", &Customer::renderer)
      .Field("colors", &Customer::colors)
      .Field("myTable", &Customer::myTable)
      .Field("myChair", &Customer::myChair)
      .Field("snapRange", &Customer::snapRange)
      .Field("myTransformOrigin", &Customer::myTransformOrigin)
      .Op("SetOrigin", &Customer::SetOrigin)
      .Op("SetChairTransform", &Customer::SetChairTransform)
      .Op("Sit", &Customer::Sit)
      .Op("ServedByPlayer", &Customer::ServedByPlayer)
      .Op("GoOut", &Customer::GoOut);
}

void Customer::OnCreate() {
  if (renderer && !colors.empty()) {
    // The upper bound must be exclusive here: a palette of 4 needs an index from 0 to 3.
    const int index = eng::Random::Range(0, static_cast<int>(colors.size()));
    renderer->SetBodyColor(colors[static_cast<size_t>(index)]);
  }
}

void Customer::SetOrigin(eng::Transform* origin) {
  myTransformOrigin = origin;
  if (!origin) return;
  // An agent follows a transform moved from code at its next update.
  transform().SetPosition(origin->position());
}

void Customer::SetChairTransform(eng::Transform* chair) {
  theDirection = directionName::CHAIR;
  // Arrival switches the agent off, so a reused guest needs it on again before it gets a
  // destination.
  if (myAgent) myAgent->SetEnabled(true);
  myChair = chair;
  if (myAgent && chair) myAgent->SetDestination(chair->position());
}

void Customer::OnFrame() {
  const glm::vec3 velocity = myAgent ? myAgent->velocity() : glm::vec3(0.f);
  targetAnimVelocityMag = glm::length(velocity) / animVelocityFactor;
  // At 0.01 s half of the gap closes in a frame; from 0.02 s on, the cap of 1 puts the value right
  // on its target.
  const float factor = std::min(eng::Time::deltaTime() * 50.f, 1.f);
  targetAnimVelocityMagSmoothed += (targetAnimVelocityMag - targetAnimVelocityMagSmoothed) * factor;
  static const int kVelocity = eng::Animator::StringToHash("Velocity");
  if (animator) animator->SetFloat(kVelocity, targetAnimVelocityMagSmoothed);

  // A guest that is seated or still getting up has its agent off, so the arrival test below is
  // skipped for it.
  if (!myAgent || !myAgent->enabled() || !myAgent->isOnNavMesh()) return;
  eng::Transform* target = nullptr;
  if (theDirection == directionName::SPAWN) {
    // Overwritten on each walking frame, so a value loaded from data does not decide arrival.
    snapRange = 2.f;
    target = myTransformOrigin.Get();
  } else {
    snapRange = 0.5f;
    target = myChair.Get();
  }
  if (!target) return;
  if (glm::distance(transform().position(), target->position()) < snapRange) {
    // Switched off before Sit, so that the agent and the slide do not both move the guest, and
    // arrival is handled once per walk.
    myAgent->SetEnabled(false);
    if (theDirection == directionName::SPAWN) {
      gameObject().SetActive(false);
    } else {
      Sit();
      if (animator) animator->SetTrigger("sit");
    }
  }
}

void Customer::Sit() {
  if (eng::Transform* chair = myChair.Get()) {
    // Held as a Ref so that each update of the half-second slide can check whether the chair still
    // exists.
    eng::Ref<eng::Transform> chairRef = chair;
    eng::Transform* self = &transform();
    eng::Tweens::Move(*self, chair->position(), 0.5f).OnUpdate([self, chairRef]() {
      if (eng::Transform* c = chairRef.Get()) self->SetRotation(c->localRotation());
    });
  }
  if (animator) animator->SetTrigger("sit");
  // The table is told at once, while the slide is still running.
  if (myTable) myTable->CustomerSit(this);
}

void Customer::ServedByPlayer() {
  if (animator) animator->SetTrigger("eat");
}

void Customer::GoOut() {
  // Set before the timer starts: a guest that reaches its spawn point 1.5 s after GoOut is
  // deactivated, and OnDisable then frees the seat instead of the 2 s timer.
  slotReleasePending_ = true;
  StartRoutine(ResetSlotDelay());
  theDirection = directionName::SPAWN;
  if (animator) animator->SetTrigger("up");
  StartRoutine(GoOutC());
}

void Customer::ReleaseSlot() {
  // Cleared so that a later deactivation does not free the seat again, when another guest may
  // already have it.
  slotReleasePending_ = false;
  if (eng::Transform* chair = myChair.Get())
    if (TableSlot* slot = chair->gameObject().GetComponent<TableSlot>()) slot->isFree = true;
}

eng::Routine Customer::ResetSlotDelay() {
  co_await eng::WaitSeconds(2.0);
  ReleaseSlot();
}

eng::Routine Customer::GoOutC() {
  // theDirection is already SPAWN during this wait, but with the agent off no arrival is tested.
  // The seat is freed 0.8 s after walking starts.
  co_await eng::WaitSeconds(1.2);
  if (myAgent) {
    myAgent->SetEnabled(true);
    if (myTransformOrigin) myAgent->SetDestination(myTransformOrigin->position());
  }
}

void Customer::OnDisable() {
  // Deactivation stops the seat-release routine; a customer that is back at its spawn point
  // before the delay ran out must not keep its seat taken for good.
  if (slotReleasePending_) ReleaseSlot();
}
