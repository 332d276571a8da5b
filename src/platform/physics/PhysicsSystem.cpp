// PhysicsSystem: components in and out of the world, pose exchange, the step and trigger delivery.
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace eng {
namespace {

// Mirrors the scene's Rigidbody and Collider components in a PhysicsWorld. Each step syncs changed
// components, bodies before colliders because a collider is created on its owner's body, then
// pushes transform poses in, steps the world, pulls poses back and delivers trigger events.
// Volumes that leave are first disabled and queued, and destroyed only after a step has had the
// chance to report their exits. Between steps OnInterpolate shows blended poses, and OnPresented
// puts the physics poses back.
constexpr float kPositionEpsilon = 1e-4f;  // world units: smaller moves are float noise
constexpr float kYawEpsilon = 1e-3f;       // degrees
// A body's mass must be above 0, so an authored mass of zero or less is raised to this.
constexpr float kMinMass = 1e-4f;
// A kinematic body farther than this from its target in one step is teleported instead of
// swept: a swept move that long would fling whatever it touches.
constexpr float kKinematicTeleport = 5.0f;

// Height is left out because bodies live on the ground plane: a change of y alone is no move.
bool Moved(const glm::vec3& a, const glm::vec3& b) {
  return std::fabs(a.x - b.x) > kPositionEpsilon || std::fabs(a.z - b.z) > kPositionEpsilon;
}
// YawDistance wraps around, so 180 and -180 count as the same heading.
bool Turned(float a, float b) { return YawDistance(a, b) > kYawEpsilon; }
bool Differ(float a, float b) { return std::fabs(a - b) > kPositionEpsilon; }

// Whether the world collider must be made anew: its footprint or its kind changed.
bool FootprintChanged(const ColliderDef& a, const ColliderDef& b) {
  // Height range and layer are absent on purpose: SyncCollider changes those in place, without a
  // new volume.
  return a.shape != b.shape || a.trigger != b.trigger || Differ(a.halfExtents.x, b.halfExtents.x) ||
         Differ(a.halfExtents.y, b.halfExtents.y) || Differ(a.radius, b.radius) ||
         Differ(a.halfLength, b.halfLength) || Differ(a.offset.x, b.offset.x) || Differ(a.offset.y, b.offset.y) ||
         Turned(a.rotation, b.rotation);
}

void Send(GameObject& object, TriggerPhase phase, Collider& other) {
  if (object.IsDestroyPending()) return;
  const auto& components = object.components();
  // Indexing: a hook may add components to the object.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    // Tested right before each call, so a component disabled by an earlier hook in this loop is
    // skipped.
    if (!c->isActiveAndEnabled()) continue;
    switch (phase) {
      case TriggerPhase::Enter: c->OnTriggerEnter(other); break;
      case TriggerPhase::Stay: c->OnTriggerStay(other); break;
      case TriggerPhase::Exit: c->OnTriggerExit(other); break;
    }
  }
}

}  // namespace

// Removes in constant time by moving the last item into the gap, so list order is not kept: taking
// index 1 out of 4 puts item 3 at index 1.
template <class T>
void PhysicsSystem::RemoveAt(std::vector<T*>& list, T& item) {
  const size_t i = item.systemIndex_;
  list[i] = list.back();
  list[i]->systemIndex_ = i;
  list.pop_back();
  // Must come last: when item is itself the last entry, the line above has just written its old
  // index back.
  item.systemIndex_ = SIZE_MAX;
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {
  ProcessReset::Register(ResetStage::Scene, "physics", &PhysicsSystem::ResetForTests);
}

PhysicsSystem& PhysicsSystem::Get() {
  static PhysicsSystem system;
  return system;
}

// Get alone does not install the system in the engine; enabling a collider does, through here.
PhysicsSystem& PhysicsSystem::Ensure() {
  PhysicsSystem& s = Get();
  Engine::AddSystem(&s);  // no-op when installed
  return s;
}

void PhysicsSystem::ResetForTests() {
  PhysicsSystem& s = Get();
  for (Rigidbody* rb : s.bodies_) {
    rb->systemIndex_ = SIZE_MAX;
    rb->body_ = BodyId{};
  }
  for (Collider* c : s.colliders_) {
    c->systemIndex_ = SIZE_MAX;
    c->id_ = ColliderId{};
    c->ownBody_ = BodyId{};
    c->attached_ = nullptr;
  }
  s.bodies_.clear();
  s.colliders_.clear();
  // Set on the old world because ClearWorld copies the matrix from there into the new one.
  s.world_->SetLayers(LayerMatrix{});
  s.queriesHitTriggers_ = true;
  s.showing_ = false;
  // Runs after the lists are emptied, so the dirty flags end up false and nothing is rebuilt.
  s.ClearWorld();
}

// Swaps in an empty world but keeps the components listed; with their handles nulled, the next
// Sync builds their bodies and colliders again from the current transforms.
void PhysicsSystem::ClearWorld() {
  // A copy, since the old world is destroyed by the next statement.
  const LayerMatrix layers = world_->layers();
  world_ = std::make_unique<PhysicsWorld>();
  world_->SetLayers(layers);
  world_->SetQueriesHitTriggers(queriesHitTriggers_);
  for (Rigidbody* rb : bodies_) rb->body_ = BodyId{};
  for (Collider* c : colliders_) {
    c->id_ = ColliderId{};
    c->ownBody_ = BodyId{};
    c->attached_ = nullptr;
  }
  links_.clear();
  freeLinks_.clear();
  retired_.clear();
  dirty_ = rehome_ = !bodies_.empty() || !colliders_.empty();
}

Rigidbody* PhysicsSystem::FindOwner(const Collider& collider) {
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    // An enabled body that is not yet listed has no world body to attach to, so the search passes
    // it by; its later Add sets rehome_ and the colliders look again.
    if (rb && rb->isActiveAndEnabled() && rb->systemIndex_ != SIZE_MAX) return rb;
  }
  return nullptr;
}

void PhysicsSystem::SetLayerCollision(int layerA, int layerB, bool collide) {
  world_->SetLayerCollision(layerA, layerB, collide);
}

bool PhysicsSystem::GetLayerCollision(int layerA, int layerB) const {
  return world_->GetLayerCollision(layerA, layerB);
}

void PhysicsSystem::SetQueriesHitTriggers(bool hit) {
  // Remembered here as well, so that ClearWorld can apply it to a new world.
  queriesHitTriggers_ = hit;
  world_->SetQueriesHitTriggers(hit);
}

Collider* PhysicsSystem::ColliderOfUserData(void* userData) const {
  const uintptr_t tag = reinterpret_cast<uintptr_t>(userData);
  // Tags are link index + 1, which leaves 0 for no collider: tag 1 is links_[0], and a tag equal
  // to the list size is still valid.
  if (tag == 0 || tag > links_.size()) return nullptr;
  const Link& link = links_[tag - 1];
  return link.inUse ? link.collider.Get() : nullptr;
}

// Components ---------------------------------------------------------------------------------

void PhysicsSystem::Add(Rigidbody& rb) {
  if (rb.systemIndex_ != SIZE_MAX) return;
  rb.systemIndex_ = bodies_.size();
  bodies_.push_back(&rb);
  CreateBody(rb);
  // Colliders under this object may have had a farther owner or none, so each must search for its
  // owner again.
  dirty_ = rehome_ = true;
}

void PhysicsSystem::Remove(Rigidbody& rb) {
  // Covers both an unlisted body (SIZE_MAX) and an index that now belongs to another one.
  if (rb.systemIndex_ >= bodies_.size() || bodies_[rb.systemIndex_] != &rb) return;
  // Has to happen while the body is still listed: OnPresented visits listed bodies only, and the
  // transform would otherwise keep the blended pose.
  RestorePhysicsPose(rb);
  RetireBody(rb);
  RemoveAt(bodies_, rb);
  dirty_ = rehome_ = true;
}

void PhysicsSystem::Add(Collider& c) {
  if (c.systemIndex_ != SIZE_MAX) return;
  c.systemIndex_ = colliders_.size();
  colliders_.push_back(&c);
  // No rehome_ needed: a collider without a valid handle looks up its owner in SyncCollider
  // anyway.
  dirty_ = true;
}

void PhysicsSystem::Remove(Collider& c) {
  if (c.systemIndex_ >= colliders_.size() || colliders_[c.systemIndex_] != &c) return;
  RetireCollider(c);
  RemoveAt(colliders_, c);
  dirty_ = true;
}

// Bodies -------------------------------------------------------------------------------------

void PhysicsSystem::CreateBody(Rigidbody& rb) {
  const Transform& t = rb.transform();
  BodyDef d;
  d.type = rb.effectiveType();
  d.position = t.position();
  d.rotation = YawDegrees(t.rotation());
  d.mass = std::max(rb.mass, kMinMass);
  d.linearDamping = std::max(rb.drag, 0.0f);
  d.angularDamping = std::max(rb.angularDrag, 0.0f);
  d.freezeRotation = rb.freezeRotation;
  rb.body_ = world_->CreateBody(d);
  rb.builtType_ = d.type;
  // The authored value is stored, not the clamped one; with a mass of 0, comparing against the
  // clamped value would report a change at every sync.
  rb.builtMass_ = rb.mass;
  rb.builtDrag_ = rb.drag;
  rb.builtAngularDrag_ = rb.angularDrag;
  rb.builtFreeze_ = rb.freezeRotation;
  // Equal start and end poses mean there is nothing to blend until a step moves the body.
  rb.syncedPosition_ = rb.stepFromPosition_ = d.position;
  rb.syncedYaw_ = rb.stepFromYaw_ = d.rotation;
  rb.worldMoved_ = false;
  rb.hasMovePosition_ = rb.hasMoveYaw_ = false;
  rb.pendingForce_ = rb.pendingAcceleration_ = glm::vec3(0.0f);
}

void PhysicsSystem::RetireBody(Rigidbody& rb) {
  if (world_->IsValid(rb.body_)) {
    // Disabled at once but kept until RemoveRetired, so that the next step can end its contacts
    // with exits.
    world_->SetBodyEnabled(rb.body_, false);
    retired_.push_back(Retired{ColliderId{}, rb.body_});
  }
  rb.body_ = BodyId{};
  // Its colliders' volumes leave with the body; the components get new ones at the next sync.
  for (Collider* c : colliders_)
    if (c->attached_ == &rb) {
      c->id_ = ColliderId{};
      c->attached_ = nullptr;
    }
}

void PhysicsSystem::SyncBodyFields(Rigidbody& rb) {
  // A change of type is handled by making a new body, which starts from the transform's pose and
  // drops queued moves and forces.
  if (!world_->IsValid(rb.body_) || rb.effectiveType() != rb.builtType_) {
    RetireBody(rb);
    CreateBody(rb);
    rehome_ = true;
    return;
  }
  if (rb.mass != rb.builtMass_) {
    world_->SetMass(rb.body_, std::max(rb.mass, kMinMass));
    rb.builtMass_ = rb.mass;
  }
  if (rb.drag != rb.builtDrag_) {
    world_->SetLinearDamping(rb.body_, std::max(rb.drag, 0.0f));
    rb.builtDrag_ = rb.drag;
  }
  if (rb.angularDrag != rb.builtAngularDrag_) {
    world_->SetAngularDamping(rb.body_, std::max(rb.angularDrag, 0.0f));
    rb.builtAngularDrag_ = rb.angularDrag;
  }
  if (rb.freezeRotation != rb.builtFreeze_) {
    world_->SetFreezeRotation(rb.body_, rb.freezeRotation);
    rb.builtFreeze_ = rb.freezeRotation;
  }
}

void PhysicsSystem::PushBodyPose(Rigidbody& rb, float dt) {
  if (rb.builtType_ == BodyType::Dynamic) {
    world_->AddForce(rb.body_, rb.pendingForce_);
    world_->AddAcceleration(rb.body_, rb.pendingAcceleration_);
  }
  // Cleared for every type, so that forces given to a body that is not dynamic do not pile up.
  rb.pendingForce_ = rb.pendingAcceleration_ = glm::vec3(0.0f);
  const Transform& t = rb.transform();
  const glm::vec3 p = t.position();
  const float yaw = YawDegrees(t.rotation());
  if (rb.builtType_ != BodyType::Kinematic) {
    // Dynamic and static bodies: a transform moved from code teleports the body.
    if (Moved(p, rb.syncedPosition_)) {
      world_->SetPosition(rb.body_, p);
      rb.syncedPosition_ = p;
    }
    if (Turned(yaw, rb.syncedYaw_)) {
      world_->SetRotation(rb.body_, yaw);
      rb.syncedYaw_ = yaw;
    }
    return;
  }
  // A requested move takes precedence over the transform's own position.
  const glm::vec3 target = rb.hasMovePosition_ ? rb.movePosition_ : p;
  const glm::vec3 current = world_->GetPosition(rb.body_);
  const glm::vec3 delta(target.x - current.x, 0.0f, target.z - current.z);
  if (glm::length(delta) > kKinematicTeleport) {
    world_->SetPosition(rb.body_, target);
    world_->SetVelocity(rb.body_, glm::vec3(0.0f));
  } else {
    // The velocity that covers the distance in exactly one step: 0.1 units at a dt of 0.02 gives 5
    // units per second. dt must be above 0.
    world_->SetVelocity(rb.body_, delta / dt);
  }
  const float targetYaw = rb.hasMoveYaw_ ? rb.moveYaw_ : yaw;
  // Yaw is set directly, not swept through an angular velocity.
  if (Turned(targetYaw, world_->GetRotation(rb.body_))) world_->SetRotation(rb.body_, targetYaw);
}

void PhysicsSystem::PullBodyPose(Rigidbody& rb) {
  if (rb.builtType_ == BodyType::Static) return;
  Transform& t = rb.transform();
  const glm::vec3 p = world_->GetPosition(rb.body_);
  const float yaw = world_->GetRotation(rb.body_);
  if (rb.builtType_ == BodyType::Kinematic) {
    // The velocity was meant for this one step; the next push works out a new one.
    world_->SetVelocity(rb.body_, glm::vec3(0.0f));
    // Without a requested move the transform was itself the target, so it is not written back. Its
    // own height is kept.
    if (rb.hasMovePosition_) t.SetPosition(glm::vec3(p.x, t.position().y, p.z));
    if (rb.hasMoveYaw_) t.SetRotation(QuatFromYaw(yaw));
    // Only moves made by the world are blended; a body led by its transform is shown where code
    // put it.
    rb.worldMoved_ = rb.hasMovePosition_ || rb.hasMoveYaw_;
    rb.hasMovePosition_ = rb.hasMoveYaw_ = false;
    rb.syncedPosition_ = p;
    rb.syncedYaw_ = yaw;
    return;
  }
  rb.worldMoved_ = true;
  // syncedPosition_ advances only when the transform is written, so slow drift adds up instead of
  // getting lost: at 0.00006 per step the second step passes the threshold.
  if (Moved(p, rb.syncedPosition_)) {
    t.SetPosition(glm::vec3(p.x, t.position().y, p.z));
    rb.syncedPosition_ = p;
  }
  if (Turned(yaw, rb.syncedYaw_)) {
    t.SetRotation(QuatFromYaw(yaw));
    rb.syncedYaw_ = yaw;
  }
}

// Colliders ----------------------------------------------------------------------------------

uint32_t PhysicsSystem::NewLink(Collider& c) {
  uint32_t index;
  // Freed slots are reused before the list grows. A slot keeps its index while in use, because
  // tags in the world refer to it.
  if (!freeLinks_.empty()) {
    index = freeLinks_.back();
    freeLinks_.pop_back();
  } else {
    index = static_cast<uint32_t>(links_.size());
    links_.emplace_back();
  }
  Link& link = links_[index];
  link.collider = &c;
  link.id = ColliderId{};
  link.inUse = true;
  return index;
}

void PhysicsSystem::SyncCollider(Collider& c, bool rehome) {
  const bool valid = world_->IsValid(c.id_);
  // The walk up the ancestors is spared while the handle is valid and no body has come, gone or
  // been remade.
  Rigidbody* owner = (!valid || rehome) ? FindOwner(c) : c.attached_;
  const Transform& frameSource = owner ? owner->transform() : c.transform();
  const ColliderFrame frame{frameSource.position(), YawDegrees(frameSource.rotation())};
  ColliderDef def;
  c.BuildShape(frame, def);
  // Planes are seen only by ray casts, so the trigger flag means nothing for them.
  def.trigger = c.isTrigger && def.shape != ColliderShape::Plane;
  // LayerMatrix asserts on layers outside 0..31.
  def.layer = std::clamp(c.gameObject().layer(), 0, 31);
  if (!valid || owner != c.attached_ || FootprintChanged(def, c.built_)) {
    // Retiring clears attached_, but the new owner has already been worked out above.
    if (valid) RetireCollider(c);
    CreateCollider(c, owner, frame, def);
    return;
  }
  if (def.minY != c.built_.minY || def.maxY != c.built_.maxY) world_->SetColliderHeightRange(c.id_, def.minY, def.maxY);
  if (def.layer != c.built_.layer) world_->SetColliderLayer(c.id_, def.layer);
  // The freshly built def has no user data; the tag is carried over so that built_ keeps
  // describing the world's collider.
  def.userData = c.built_.userData;
  c.built_ = def;
  // A collider with no Rigidbody sits on its own static body, which has to follow the object when
  // code moves it.
  if (!owner) {
    if (Moved(frame.position, world_->GetPosition(c.ownBody_))) world_->SetPosition(c.ownBody_, frame.position);
    if (Turned(frame.yaw, world_->GetRotation(c.ownBody_))) world_->SetRotation(c.ownBody_, frame.yaw);
  }
}

void PhysicsSystem::CreateCollider(Collider& c, Rigidbody* owner, const ColliderFrame& frame,
                                   const ColliderDef& shape) {
  BodyId body;
  if (owner) {
    body = owner->body_;
  } else {
    BodyDef d;
    d.type = BodyType::Static;
    d.position = frame.position;
    d.rotation = frame.yaw;
    body = world_->CreateBody(d);
    c.ownBody_ = body;
  }
  ColliderDef def = shape;
  const uint32_t link = NewLink(c);
  // Offset by one so that link 0 does not become a null pointer; ColliderOfUserData takes the one
  // off again.
  def.userData = reinterpret_cast<void*>(uintptr_t{link} + 1);
  c.id_ = world_->AddCollider(body, def);
  // Lets RemoveRetired see when the world collider is gone and the slot can be freed.
  links_[link].id = c.id_;
  c.attached_ = owner;
  c.built_ = def;
}

void PhysicsSystem::RetireCollider(Collider& c) {
  if (world_->IsValid(c.id_) || world_->IsValid(c.ownBody_)) {
    // One of the two handles may be null, as ownBody_ is for a collider on a Rigidbody; the world
    // ignores such calls.
    world_->SetColliderEnabled(c.id_, false);
    world_->SetBodyEnabled(c.ownBody_, false);
    retired_.push_back(Retired{c.id_, c.ownBody_});
  }
  c.id_ = ColliderId{};
  c.ownBody_ = BodyId{};
  c.attached_ = nullptr;
}

void PhysicsSystem::RemoveRetired(size_t count) {
  if (count == 0) return;
  // Only the oldest count entries go. If 2 were queued before the step and a hook retires a third,
  // that one moves to the front and waits for the next step.
  for (size_t i = 0; i < count; ++i) {
    world_->RemoveCollider(retired_[i].collider);
    world_->DestroyBody(retired_[i].body);
  }
  retired_.erase(retired_.begin(), retired_.begin() + static_cast<std::ptrdiff_t>(count));
  // All links are checked, not just the queued colliders, because destroying a body also takes the
  // colliders attached to it.
  for (uint32_t i = 0; i < links_.size(); ++i) {
    Link& link = links_[i];
    if (!link.inUse || world_->IsValid(link.id)) continue;
    link.inUse = false;
    link.collider.Reset();
    freeLinks_.push_back(i);
  }
}

// The step -----------------------------------------------------------------------------------

void PhysicsSystem::Sync() {
  // Indexing: nothing here runs hooks, but keep it robust to list changes all the same.
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBodyFields(*bodies_[i]);
  // Read after the body loop, since SyncBodyFields sets the flag when it makes a body anew.
  const bool rehome = rehome_;
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i], rehome);
  dirty_ = rehome_ = false;
}

void PhysicsSystem::OnPhysicsStep(float fixedDelta) {
  Sync();
  for (Rigidbody* rb : bodies_) {
    PushBodyPose(*rb, fixedDelta);
    // After the push, so that a teleport blends from where it landed.
    rb->stepFromPosition_ = world_->GetPosition(rb->body_);
    rb->stepFromYaw_ = world_->GetRotation(rb->body_);
  }
  // Counted before the step: these entries get their exits from it, while those retired by hooks
  // below do not.
  const size_t retiredBefore = retired_.size();
  world_->Step(fixedDelta);
  // Poses are pulled before any hook runs, so hooks see the transforms as they stand after the
  // step.
  for (Rigidbody* rb : bodies_) PullBodyPose(*rb);

  // The list stays as it is until the next Step, whatever the hooks do.
  const std::vector<TriggerEvent>& events = world_->TriggerEvents();
  // Exits go first, so that a collider whose volume was remade hears the exit of the old one
  // before the enter of the new one.
  for (TriggerPhase phase : {TriggerPhase::Exit, TriggerPhase::Enter, TriggerPhase::Stay}) {
    for (size_t i = 0; i < events.size(); ++i) {
      const TriggerEvent& e = events[i];
      if (e.phase != phase) continue;
      // Looked up event by event, because an earlier hook may have changed what the tag resolves
      // to.
      Collider* trigger = ColliderOfUserData(e.triggerUserData);
      Collider* other = ColliderOfUserData(e.otherUserData);
      if (!trigger || !other) continue;
      Deliver(phase, *trigger, *other);
      Deliver(phase, *other, *trigger);
    }
  }
  // Must follow delivery: freeing the links earlier would leave exit events with no collider to
  // resolve to.
  RemoveRetired(retiredBefore);
}

void PhysicsSystem::Deliver(TriggerPhase phase, Collider& self, Collider& other) {
  GameObject& object = self.gameObject();
  Send(object, phase, other);
  // A collider retired meanwhile has no attached body, so this falls back to searching its
  // ancestors.
  Rigidbody* rb = self.attachedRigidbody();
  // An object that holds both the collider and the body is told once, not twice.
  if (rb && &rb->gameObject() != &object) Send(rb->gameObject(), phase, other);
}

// Interpolation ------------------------------------------------------------------------------

void PhysicsSystem::ShowBlendedPose(Rigidbody& rb, float stepFraction) {
  if (!rb.worldMoved_ || rb.builtType_ == BodyType::Static || !world_->IsValid(rb.body_)) return;
  Transform& t = rb.transform();
  const glm::vec3 now = t.position();
  const float nowYaw = YawDegrees(t.rotation());
  // Moved by code since the step: shown where code put it.
  if (Moved(now, rb.syncedPosition_) || Turned(nowYaw, rb.syncedYaw_)) return;
  const bool moves = Moved(rb.stepFromPosition_, rb.syncedPosition_);
  const bool turns = Turned(rb.stepFromYaw_, rb.syncedYaw_);
  if (!moves && !turns) return;
  // Saved before the blend is written, so that RestorePhysicsPose can bring back exactly this
  // pose.
  rb.heldLocalPosition_ = t.localPosition();
  rb.heldLocalRotation_ = t.localRotation();
  if (moves) {
    const glm::vec3 from = rb.stepFromPosition_, to = rb.syncedPosition_;
    // Going from x = 2 to x = 4 at a fraction of 0.25 shows 2.5; height stays the transform's own.
    t.SetPosition(glm::vec3(from.x + (to.x - from.x) * stepFraction, now.y, from.z + (to.z - from.z) * stepFraction));
  }
  if (turns) {
    // Takes the short way round: from 170 to -170 the difference of -340 becomes 20, so halfway
    // shows 180 rather than 0.
    const float turn = std::remainder(rb.syncedYaw_ - rb.stepFromYaw_, 360.0f);
    t.SetRotation(QuatFromYaw(rb.stepFromYaw_ + turn * stepFraction));
  }
  // Read back from the transform, not taken from the blend, so the exact comparison on restoring
  // holds if nobody wrote in between.
  rb.shownLocalPosition_ = t.localPosition();
  rb.shownLocalRotation_ = t.localRotation();
  rb.showing_ = true;
  showing_ = true;
}

void PhysicsSystem::RestorePhysicsPose(Rigidbody& rb) {
  if (!rb.showing_) return;
  rb.showing_ = false;
  Transform& t = rb.transform();
  // A pose written by code while the blend was shown stands.
  if (t.localPosition() == rb.shownLocalPosition_) t.SetLocalPosition(rb.heldLocalPosition_);
  // Position and rotation are judged separately: code that only turned the object keeps its turn,
  // and the position is still restored.
  if (t.localRotation() == rb.shownLocalRotation_) t.SetLocalRotation(rb.heldLocalRotation_);
}

void PhysicsSystem::OnInterpolate(float stepFraction) {
  // Keeps the shown pose between the two step poses, never beyond them.
  const float f = std::clamp(stepFraction, 0.0f, 1.0f);
  for (Rigidbody* rb : bodies_) ShowBlendedPose(*rb, f);
}

void PhysicsSystem::OnPresented() {
  if (!showing_) return;
  showing_ = false;
  for (Rigidbody* rb : bodies_) RestorePhysicsPose(*rb);
}

// Components that are still listed stay registered and get new bodies and colliders at the next
// Sync.
void PhysicsSystem::OnSceneUnload() { ClearWorld(); }

}  // namespace eng
