// Trigger overlap search and the enter/stay/exit bookkeeping between steps.
#include "platform/physics/internal/TriggerTracker.h"

#include <algorithm>

#include "platform/physics/internal/ColliderFilter.h"

namespace eng {

// Finds the colliders overlapping each trigger and turns the difference from the previous update
// into enter, stay and exit events. Update runs a Box2D box query for each trigger fixture, and
// ReportFixture, called back from inside it, reads the query members set there and adds pairs to
// current_. Both pair lists are kept sorted and unique so that one merge pass can compare them.
void TriggerTracker::Reserve(int pairs) {
  previous_.reserve(static_cast<size_t>(pairs));
  current_.reserve(static_cast<size_t>(pairs));
}

void TriggerTracker::Update(const b2World& world, const std::vector<BodySlot>& bodies,
                            const std::vector<ColliderSlot>& colliders,
                            const ColliderFilter& filter, std::vector<TriggerEvent>& events) {
  // Kept in members only because the Box2D callback has no parameter for them; they refer to the
  // caller's data for the length of this update.
  colliders_ = &colliders;
  filter_ = &filter;
  current_.clear();
  for (uint32_t i = 0; i < colliders.size(); ++i) {
    const ColliderSlot& c = colliders[i];
    if (!c.inUse || !c.trigger || !c.enabled || c.fixtureCount == 0) continue;
    const b2Body* body = bodies[c.body].body;
    if (!body->IsEnabled()) continue;
    queryTrigger_ = i;
    for (int f = 0; f < c.fixtureCount; ++f) {
      queryFixture_ = c.fixtures[f];
      b2AABB box;
      // The box only narrows the search; ReportFixture makes the exact shape test.
      queryFixture_->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
      world.QueryAABB(this, box);
    }
  }
  // A multi-fixture collider can report the same pair more than once.
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());

  // Ids take the slots' present generations, so a pair left from a freed and reused slot would
  // name the new collider. Forget is what removes such pairs.
  auto emit = [&](TriggerPhase phase, const Pair& p) {
    const ColliderSlot& t = colliders[p.trigger];
    const ColliderSlot& o = colliders[p.other];
    events.push_back(TriggerEvent{phase, ColliderId{p.trigger, t.generation},
                                  ColliderId{p.other, o.generation}, t.userData, o.userData});
  };
  // Merges the two sorted lists: previous {A, C} and current {B, C} give Exit A, Enter B, Stay C.
  size_t a = 0;
  size_t b = 0;
  while (a < previous_.size() || b < current_.size()) {
    if (b == current_.size() || (a < previous_.size() && previous_[a] < current_[b])) {
      emit(TriggerPhase::Exit, previous_[a++]);
    } else if (a == previous_.size() || current_[b] < previous_[a]) {
      emit(TriggerPhase::Enter, current_[b++]);
    } else {
      emit(TriggerPhase::Stay, current_[b]);
      ++a;
      ++b;
    }
  }
  // Swapping keeps the storage of both lists; the old pairs are cleared at the next update.
  previous_.swap(current_);
}

void TriggerTracker::Forget(uint32_t colliderSlot) {
  // remove_if preserves the order of the remaining pairs, which the merge in Update relies on.
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                 [&](const Pair& p) {
                                   return p.trigger == colliderSlot || p.other == colliderSlot;
                                 }),
                  previous_.end());
}

bool TriggerTracker::ReportFixture(b2Fixture* fixture) {
  const uint32_t otherSlot = ColliderSlotOf(fixture);
  const ColliderSlot& trigger = (*colliders_)[queryTrigger_];
  const ColliderSlot& other = (*colliders_)[otherSlot];
  // Returning true tells Box2D to go on with the query; false would end it and lose the remaining
  // overlaps.
  if (other.trigger || other.body == trigger.body) return true;
  const b2Body* triggerBody = queryFixture_->GetBody();
  const b2Body* otherBody = fixture->GetBody();
  if (triggerBody->GetType() == b2_staticBody && otherBody->GetType() == b2_staticBody) return true;
  if (!filter_->Meet(trigger, other)) return true;
  if (b2TestOverlap(queryFixture_->GetShape(), 0, fixture->GetShape(), 0,
                    triggerBody->GetTransform(), otherBody->GetTransform())) {
    current_.push_back(Pair{queryTrigger_, otherSlot});
  }
  return true;
}

}  // namespace eng
