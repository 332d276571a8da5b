// The ground-plane physics world: bodies, colliders, layers and the fixed step.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/Assert.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"

namespace eng {
namespace {

// Wraps a Box2D world without gravity behind index-and-generation ids, with positions as 3D
// vectors and rotations as yaw in degrees. Bodies and colliders live in slot arrays whose freed
// entries are reused; each body heads a linked list of its collider slots, and a slot keeps the
// Box2D fixtures made for it. Changes to layers, height ranges or enabled flags go through
// Refilter so that existing pairs are judged again, and changes to fixtures or mass go through
// ApplyMass. Step runs the solver first and then collects trigger events from the new poses.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Moves a slot to its next generation, so ids handed out earlier stop matching. On overflow
// 0xFFFFFFFF goes to 1, so the result is never 0.
void NextGeneration(uint32_t& generation) {
  if (++generation == 0) generation = 1;
}

// Dynamic is handled after the switch, which also gives a value outside the enum a defined result.
b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

// Checks the preconditions of AddCollider. Planes need no size check, since they get no fixture,
// but their layer and height range are still checked.
void CheckDef(const ColliderDef& def) {
  ENG_ASSERT(def.layer >= 0 && def.layer < 32, "collider layer must be 0..31");
  ENG_ASSERT(def.minY <= def.maxY, "collider height range must have minY <= maxY");
  ENG_ASSERT(def.friction >= 0.0f && def.restitution >= 0.0f, "friction and restitution >= 0");
  switch (def.shape) {
    case ColliderShape::Box:
      ENG_ASSERT(def.halfExtents.x > 0.0f && def.halfExtents.y > 0.0f, "box half extents > 0");
      break;
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      ENG_ASSERT(def.radius > 0.0f && def.halfLength >= 0.0f, "radius > 0, halfLength >= 0");
      break;
    case ColliderShape::Plane: break;
  }
}

}  // namespace

// Yaw and Box2D angles turn in opposite directions, hence the minus sign: a yaw of 90 becomes
// about -1.571 radians. Nothing is wrapped, so the same conversion also serves angular velocities.
float YawToB2Angle(float yawDegrees) { return -yawDegrees * kDegToRad; }

// Undoes YawToB2Angle and wraps the result into (-180, 180]. Box2D lets angles grow without limit,
// so fmod first removes whole turns; a remainder of 270 then becomes -90, and exactly -180 becomes
// 180.
float B2AngleToYaw(float angle) {
  float yaw = std::fmod(-angle * kRadToDeg, 360.0f);
  if (yaw <= -180.0f) yaw += 360.0f;
  if (yaw > 180.0f) yaw -= 360.0f;
  return yaw;
}

// The filter is tied to the collider array and Box2D keeps a bare pointer to the filter, so all
// three have to stay in place together for the life of the world. Negative capacities count as 0.
PhysicsWorld::Impl::Impl(const PhysicsSettings& s)
    : settings(s), filter(colliders), world(b2Vec2(0.0f, 0.0f)) {
  ENG_ASSERT(s.velocityIterations >= 1 && s.positionIterations >= 1, "solver iterations >= 1");
  bodies.reserve(static_cast<size_t>(std::max(0, s.bodyCapacity)));
  freeBodies.reserve(bodies.capacity());
  colliders.reserve(static_cast<size_t>(std::max(0, s.colliderCapacity)));
  freeColliders.reserve(colliders.capacity());
  triggers.Reserve(std::max(16, s.colliderCapacity));
  events.reserve(static_cast<size_t>(std::max(16, s.colliderCapacity)));
  rayCandidates.reserve(64);
  world.SetContactFilter(&filter);
}

// Resolves an id to its slot, or null when the index is out of range, the body was destroyed, or
// the slot now holds a later body. The pointer aims into a vector, so do not keep it across
// CreateBody, which may reallocate.
BodySlot* PhysicsWorld::Impl::Body(BodyId id) {
  if (id.index >= bodies.size()) return nullptr;
  BodySlot& b = bodies[id.index];
  return (b.body && b.generation == id.generation) ? &b : nullptr;
}

// The non-const lookup changes nothing, so the cast merely keeps the validity rule in one place.
const BodySlot* PhysicsWorld::Impl::Body(BodyId id) const {
  return const_cast<Impl*>(this)->Body(id);
}

// Same rule as for bodies, with inUse marking a live slot, because a plane has no Box2D object to
// test for. AddCollider may move the slots and invalidate the pointer.
ColliderSlot* PhysicsWorld::Impl::Collider(ColliderId id) {
  if (id.index >= colliders.size()) return nullptr;
  ColliderSlot& c = colliders[id.index];
  return (c.inUse && c.generation == id.generation) ? &c : nullptr;
}

const ColliderSlot* PhysicsWorld::Impl::Collider(ColliderId id) const {
  return const_cast<Impl*>(this)->Collider(id);
}

// Makes Box2D ask the contact filter again about the collider's pairs. The body is woken because
// Box2D does not update contacts whose bodies are all asleep or static. A plane has no fixtures,
// so for it only the waking applies.
void PhysicsWorld::Impl::Refilter(ColliderSlot& c) {
  for (int i = 0; i < c.fixtureCount; ++i) c.fixtures[i]->Refilter();
  b2Body* body = bodies[c.body].body;
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

// Gives a dynamic body its authored mass while its fixtures decide the center of mass and how the
// mass is spread. Call it after anything that makes Box2D recompute mass, such as adding or
// removing fixtures, or the density-based value remains.
void PhysicsWorld::Impl::ApplyMass(BodySlot& b) {
  if (b.body->GetType() != b2_dynamicBody) return;
  bool solid = false;
  for (const b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext())
    solid = solid || f->GetDensity() > 0.0f;
  // Starts again from the fixtures, so values set by an earlier call do not affect the scale
  // below.
  b.body->ResetMassData();
  b2MassData md;
  b.body->GetMassData(&md);
  if (solid) {
    // Solid fixtures have density 1, so a 2 by 2 box weighs 4; with an authored mass of 10 the
    // scale is 2.5, and the inertia grows by the same factor.
    const float scale = b.mass / md.mass;
    md.mass = b.mass;
    md.I *= scale;
  } else {
    // No solid collider: a nominal disc of radius 0.5 around the origin.
    md.mass = b.mass;
    md.center.SetZero();
    // A disc's inertia is m * r * r / 2, which for r = 0.5 is 0.125 * m.
    md.I = b.mass * 0.125f;
  }
  b.body->SetMassData(&md);
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  ENG_ASSERT(dt > 0.0f, "physics step must be > 0");
  Impl& w = *impl_;
  // Events describe one step only; a caller must read them before the next call.
  w.events.clear();
  w.world.Step(dt, w.settings.velocityIterations, w.settings.positionIterations);
  // Runs after the solver so that overlaps are judged at the poses this step produced.
  w.triggers.Update(w.world, w.bodies, w.colliders, w.filter, w.events);
}

// Refers to the world's own list, whose contents the next Step replaces.
const std::vector<TriggerEvent>& PhysicsWorld::TriggerEvents() const { return impl_->events; }

// Takes the most recently freed slot if there is one, otherwise appends. A reused slot already got
// a new generation in DestroyBody, so ids of its former body stay invalid.
BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  ENG_ASSERT(def.mass > 0.0f, "body mass must be > 0");
  ENG_ASSERT(def.linearDamping >= 0.0f && def.angularDamping >= 0.0f, "damping must be >= 0");
  Impl& w = *impl_;
  uint32_t index;
  if (!w.freeBodies.empty()) {
    index = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    index = static_cast<uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
  }
  b2BodyDef bd;
  bd.type = ToB2(def.type);
  bd.position = ToB2(def.position);
  bd.angle = YawToB2Angle(def.rotation);
  bd.linearVelocity = ToB2(def.velocity);
  bd.angularVelocity = YawToB2Angle(def.angularVelocity);
  bd.linearDamping = def.linearDamping;
  bd.angularDamping = def.angularDamping;
  bd.fixedRotation = def.freezeRotation;
  bd.enabled = def.enabled;
  // Stored as index + 1 so that body 0 differs from Box2D's default user data of 0.
  bd.userData.pointer = uintptr_t{index} + 1;
  BodySlot& slot = w.bodies[index];
  slot.body = w.world.CreateBody(&bd);
  slot.userData = def.userData;
  // Kept for every body type, though ApplyMass passes it to Box2D for dynamic bodies only.
  slot.mass = def.mass;
  slot.firstCollider = kNoSlot;
  w.ApplyMass(slot);
  ++w.bodyCount;
  return BodyId{index, slot.generation};
}

// Releases the body's collider slots along with it, so their ids become invalid too. The fixtures
// need no separate call, since Box2D destroys them with the body. A stale id does nothing.
void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  BodySlot* b = w.Body(id);
  if (!b) return;
  for (uint32_t c = b->firstCollider; c != kNoSlot;) {
    ColliderSlot& slot = w.colliders[c];
    // Read before the slot is reset below, which wipes the link.
    const uint32_t next = slot.nextInBody;
    w.triggers.Forget(c);
    // AddCollider lists every plane's index, so the search finds it; erasing at end() would be
    // undefined.
    if (slot.shape == ColliderShape::Plane)
      w.planes.erase(std::find(w.planes.begin(), w.planes.end(), c));
    // Clears everything but the generation, which has to survive so that it can be advanced.
    slot = ColliderSlot{false, slot.generation};
    NextGeneration(slot.generation);
    w.freeColliders.push_back(c);
    c = next;
  }
  w.world.DestroyBody(b->body);
  b->body = nullptr;
  b->userData = nullptr;
  NextGeneration(b->generation);
  w.freeBodies.push_back(id.index);
  --w.bodyCount;
}

bool PhysicsWorld::IsValid(BodyId body) const { return impl_->Body(body) != nullptr; }
int PhysicsWorld::BodyCount() const { return impl_->bodyCount; }

// A stale id reads as Static; use IsValid to tell it from a real static body.
BodyType PhysicsWorld::GetBodyType(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  if (!b) return BodyType::Static;
  switch (b->body->GetType()) {
    case b2_staticBody: return BodyType::Static;
    case b2_kinematicBody: return BodyType::Kinematic;
    case b2_dynamicBody: break;
  }
  return BodyType::Dynamic;
}

// Disabling takes the body out of collision and simulation in Box2D, but its slot, colliders and
// ids remain valid.
void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
  if (BodySlot* b = impl_->Body(id)) b->body->SetEnabled(enabled);
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b && b->body->IsEnabled();
}

void* PhysicsWorld::GetBodyUserData(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? b->userData : nullptr;
}

void PhysicsWorld::SetBodyUserData(BodyId id, void* userData) {
  if (BodySlot* b = impl_->Body(id)) b->userData = userData;
}

// A stale id gives the zero vector, which looks the same as a body at the origin.
glm::vec3 PhysicsWorld::GetPosition(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? FromB2(b->body->GetPosition()) : glm::vec3(0.0f);
}

// Teleports the body, keeping its angle and velocity. Box2D's SetTransform does not wake a
// sleeping body, so that is done here to have its contacts updated at the new place.
void PhysicsWorld::SetPosition(BodyId id, const glm::vec3& position) {
  BodySlot* b = impl_->Body(id);
  if (!b) return;
  b->body->SetTransform(ToB2(position), b->body->GetAngle());
  if (b->body->GetType() != b2_staticBody) b->body->SetAwake(true);
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? FromB2(b->body->GetLinearVelocity()) : glm::vec3(0.0f);
}

// Box2D ignores this for static bodies and wakes the others when the velocity is not zero.
void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& velocity) {
  if (BodySlot* b = impl_->Body(id)) b->body->SetLinearVelocity(ToB2(velocity));
}

float PhysicsWorld::GetRotation(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? B2AngleToYaw(b->body->GetAngle()) : 0.0f;
}

void PhysicsWorld::SetRotation(BodyId id, float yawDegrees) {
  BodySlot* b = impl_->Body(id);
  if (!b) return;
  b->body->SetTransform(b->body->GetPosition(), YawToB2Angle(yawDegrees));
  if (b->body->GetType() != b2_staticBody) b->body->SetAwake(true);
}

// Converted directly instead of through B2AngleToYaw, whose wrapping would turn a spin of 720
// degrees per second into 0.
float PhysicsWorld::GetAngularVelocity(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? -b->body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void PhysicsWorld::SetAngularVelocity(BodyId id, float degreesPerSecond) {
  BodySlot* b = impl_->Body(id);
  // Box2D would still accept a spin on a fixed-rotation body and turn it, so the call is dropped
  // here.
  if (!b || b->body->IsFixedRotation()) return;
  b->body->SetAngularVelocity(YawToB2Angle(degreesPerSecond));
}

// Acts at the center of mass and so adds no spin. Box2D applies it to dynamic bodies only, and
// wakes them.
void PhysicsWorld::AddForce(BodyId id, const glm::vec3& force) {
  if (BodySlot* b = impl_->Body(id)) b->body->ApplyForceToCenter(ToB2(force), true);
}

void PhysicsWorld::AddAcceleration(BodyId id, const glm::vec3& acceleration) {
  BodySlot* b = impl_->Body(id);
  if (!b) return;
  // Multiplying by the mass makes the result independent of it: mass 2 and acceleration 3 give a
  // force of 6, which the solver divides by 2 again.
  b->body->ApplyForceToCenter(b->body->GetMass() * ToB2(acceleration), true);
}

// Returns the stored mass, not Box2D's, which is 0 for static and kinematic bodies.
float PhysicsWorld::GetMass(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  ENG_ASSERT(mass > 0.0f, "body mass must be > 0");
  BodySlot* b = impl_->Body(id);
  if (!b) return;
  b->mass = mass;
  impl_->ApplyMass(*b);
}

float PhysicsWorld::GetLinearDamping(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? b->body->GetLinearDamping() : 0.0f;
}

void PhysicsWorld::SetLinearDamping(BodyId id, float damping) {
  ENG_ASSERT(damping >= 0.0f, "damping must be >= 0");
  if (BodySlot* b = impl_->Body(id)) b->body->SetLinearDamping(damping);
}

void PhysicsWorld::SetAngularDamping(BodyId id, float damping) {
  ENG_ASSERT(damping >= 0.0f, "damping must be >= 0");
  if (BodySlot* b = impl_->Body(id)) b->body->SetAngularDamping(damping);
}

bool PhysicsWorld::IsRotationFrozen(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b && b->body->IsFixedRotation();
}

void PhysicsWorld::SetFreezeRotation(BodyId id, bool freeze) {
  BodySlot* b = impl_->Body(id);
  if (!b) return;
  b->body->SetFixedRotation(freeze);  // resets the mass data
  // Puts the authored mass back; otherwise the body would weigh whatever its fixtures' area gives.
  impl_->ApplyMass(*b);
}

// Puts a collider on a body and returns its id, or a default id when the body is stale. Box2D gets
// one fixture for a box or sphere and three for a capsule; a plane is only listed in planes.
ColliderId PhysicsWorld::AddCollider(BodyId bodyId, const ColliderDef& def) {
  CheckDef(def);
  Impl& w = *impl_;
  BodySlot* b = w.Body(bodyId);
  if (!b) return ColliderId{};
  uint32_t index;
  if (!w.freeColliders.empty()) {
    index = w.freeColliders.back();
    w.freeColliders.pop_back();
  } else {
    index = static_cast<uint32_t>(w.colliders.size());
    w.colliders.emplace_back();
  }
  // Taken only after the array has grown, since emplace_back may move the slots.
  ColliderSlot& c = w.colliders[index];
  c.inUse = true;
  c.body = bodyId.index;
  // New colliders go to the head of the body's list, so the list runs from newest to oldest.
  c.nextInBody = b->firstCollider;
  b->firstCollider = index;
  c.shape = def.shape;
  c.trigger = def.trigger;
  c.enabled = def.enabled;
  c.layer = def.layer;
  c.minY = def.minY;
  c.maxY = def.maxY;
  c.userData = def.userData;
  c.fixtureCount = 0;
  // Returns early: a plane adds no mass and must not widen the volume height range.
  if (def.shape == ColliderShape::Plane) {
    w.planes.push_back(index);
    return ColliderId{index, c.generation};
  }

  b2FixtureDef fd;
  fd.friction = def.friction;
  fd.restitution = def.restitution;
  fd.isSensor = def.trigger;
  // Triggers weigh nothing, so ApplyMass does not count them as solid; solids share one density
  // and so contribute by area.
  fd.density = def.trigger ? 0.0f : 1.0f;
  fd.userData.pointer = FixtureTag(index);
  const b2Vec2 center(def.offset.x, def.offset.y);
  const float angle = YawToB2Angle(def.rotation);
  // Box2D copies the shape in CreateFixture, so the local shapes may be reused or go out of scope.
  auto add = [&](const b2Shape& shape) {
    fd.shape = &shape;
    c.fixtures[c.fixtureCount++] = b->body->CreateFixture(&fd);
  };
  if (def.shape == ColliderShape::Box) {
    b2PolygonShape box;
    box.SetAsBox(def.halfExtents.x, def.halfExtents.y, center, angle);
    add(box);
  } else if (def.shape == ColliderShape::Sphere || def.halfLength == 0.0f) {
    b2CircleShape circle;
    circle.m_p = center;
    circle.m_radius = def.radius;
    add(circle);
  } else {
    // Box2D has no capsule shape, so one is built from a box and two end circles. With halfLength
    // 1 and radius 0.5 the box is 2 by 1 and the whole is 3 long. The overlap inflates the raw
    // mass, but ApplyMass scales the total back.
    b2PolygonShape middle;
    middle.SetAsBox(def.halfLength, def.radius, center, angle);
    add(middle);
    // The long side is the local x axis turned by the angle; at yaw 90 and halfLength 1 it is
    // about (0, -1).
    const b2Vec2 axis(def.halfLength * std::cos(angle), def.halfLength * std::sin(angle));
    b2CircleShape cap;
    cap.m_radius = def.radius;
    cap.m_p = center + axis;
    add(cap);
    cap.m_p = center - axis;
    add(cap);
  }
  w.ApplyMass(*b);
  // Tracks one height range covering the volumes: after 0..2, adding 1..5 gives 0..5. The first
  // volume sets it outright. RemoveCollider does not shrink it, so it may be wider than the live
  // colliders need.
  w.volumeMinY = w.anyVolume ? std::min(w.volumeMinY, def.minY) : def.minY;
  w.volumeMaxY = w.anyVolume ? std::max(w.volumeMaxY, def.maxY) : def.maxY;
  w.anyVolume = true;
  return ColliderId{index, c.generation};
}

// Frees one collider and leaves its body in place. A stale id does nothing.
void PhysicsWorld::RemoveCollider(ColliderId id) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c) return;
  BodySlot& b = w.bodies[c->body];
  w.triggers.Forget(id.index);
  if (c->shape == ColliderShape::Plane)
    w.planes.erase(std::find(w.planes.begin(), w.planes.end(), id.index));
  for (int i = 0; i < c->fixtureCount; ++i) b.body->DestroyFixture(c->fixtures[i]);
  // Walks the links themselves instead of the slots, so the head needs no special case: removing 4
  // from 7, 4, 2 makes 7 point to 2. The unlinking has to come before the slot is reset.
  uint32_t* link = &b.firstCollider;
  while (*link != id.index) link = &w.colliders[*link].nextInBody;
  *link = c->nextInBody;
  *c = ColliderSlot{false, c->generation};
  NextGeneration(c->generation);
  w.freeColliders.push_back(id.index);
  // Runs once the fixtures are gone, so the remaining solids share the full authored mass, or the
  // nominal disc takes over.
  w.ApplyMass(b);
}

bool PhysicsWorld::IsValid(ColliderId collider) const { return impl_->Collider(collider) != nullptr; }

BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c ? impl_->BodyIdOf(c->body) : BodyId{};
}

void* PhysicsWorld::GetColliderUserData(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c ? c->userData : nullptr;
}

void PhysicsWorld::SetColliderUserData(ColliderId id, void* userData) {
  if (ColliderSlot* c = impl_->Collider(id)) c->userData = userData;
}

// Fixtures stay on the body and keep their share of its mass; only the flag changes and the pairs
// are filtered again. An unchanged value returns early and does not wake the body.
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  ColliderSlot* c = impl_->Collider(id);
  if (!c || c->enabled == enabled) return;
  c->enabled = enabled;
  impl_->Refilter(*c);
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c && c->enabled;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c && c->trigger;
}

int PhysicsWorld::GetColliderLayer(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c ? c->layer : 0;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  ENG_ASSERT(layer >= 0 && layer < 32, "collider layer must be 0..31");
  ColliderSlot* c = impl_->Collider(id);
  if (!c || c->layer == layer) return;
  c->layer = layer;
  impl_->Refilter(*c);
}

// The shared volume range can only widen here, and planes leave it alone. Heights take part in
// filtering, so the pairs are checked again.
void PhysicsWorld::SetColliderHeightRange(ColliderId id, float minY, float maxY) {
  ENG_ASSERT(minY <= maxY, "collider height range must have minY <= maxY");
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c) return;
  c->minY = minY;
  c->maxY = maxY;
  if (c->shape != ColliderShape::Plane) {
    w.volumeMinY = std::min(w.volumeMinY, minY);
    w.volumeMaxY = std::max(w.volumeMaxY, maxY);
  }
  w.Refilter(*c);
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  Impl& w = *impl_;
  // Setting a pair to the value it already has costs no scan and wakes nothing.
  if (w.filter.layers.Meet(layerA, layerB) == collide) return;
  w.filter.layers.Set(layerA, layerB, collide);
  for (ColliderSlot& c : w.colliders)
    if (c.inUse && (c.layer == layerA || c.layer == layerB)) w.Refilter(c);
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const { return impl_->filter.layers.Meet(layerA, layerB); }

const LayerMatrix& PhysicsWorld::layers() const { return impl_->filter.layers; }

void PhysicsWorld::SetLayers(const LayerMatrix& layers) {
  Impl& w = *impl_;
  // A copy is needed because the next line overwrites the matrix that the loop compares against.
  // Only colliders whose layer's mask changed are refiltered, so the rest may stay asleep.
  const LayerMatrix old = w.filter.layers;
  w.filter.layers = layers;
  for (ColliderSlot& c : w.colliders)
    if (c.inUse && old.MaskOf(c.layer) != layers.MaskOf(c.layer)) w.Refilter(c);
}

// Changes a query setting only, so no contact needs filtering again.
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->settings.queriesHitTriggers = hit; }
bool PhysicsWorld::QueriesHitTriggers() const { return impl_->settings.queriesHitTriggers; }

}  // namespace eng
