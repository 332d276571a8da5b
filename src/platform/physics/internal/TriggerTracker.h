// Finds the overlaps of trigger colliders after a step and turns them into enter/stay/exit.
#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/internal/PhysicsSlots.h"
#include "platform/physics/TriggerEvent.h"

namespace eng {

class ColliderFilter;

// Keeps the overlapping (trigger, other) pairs of the previous step. A pair overlaps when the
// trigger and the other collider meet (ColliderFilter::Meet), belong to different enabled
// bodies of which at least one is not static, the other collider is not a trigger, and their
// footprints overlap. Two triggers never form a pair.
class TriggerTracker : public b2QueryCallback {
 public:
  void Reserve(int pairs);

  // Replaces the pair set by the overlaps of now and appends the events to events, ordered by
  // trigger slot, then other slot.
  void Update(const b2World& world, const std::vector<BodySlot>& bodies,
              const std::vector<ColliderSlot>& colliders, const ColliderFilter& filter,
              std::vector<TriggerEvent>& events);

  // Drops every pair the collider is part of, without events (it is being destroyed).
  void Forget(uint32_t colliderSlot);

  bool ReportFixture(b2Fixture* fixture) override;

 private:
  struct Pair {
    uint32_t trigger;
    uint32_t other;
    bool operator<(const Pair& p) const {
      return trigger != p.trigger ? trigger < p.trigger : other < p.other;
    }
    bool operator==(const Pair& p) const { return trigger == p.trigger && other == p.other; }
  };

  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  // State of the query in progress, read by ReportFixture.
  const std::vector<ColliderSlot>* colliders_ = nullptr;
  const ColliderFilter* filter_ = nullptr;
  uint32_t queryTrigger_ = 0;
  const b2Fixture* queryFixture_ = nullptr;
};

}  // namespace eng
