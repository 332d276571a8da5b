// Navigation agents on the Detour crowd: the agent pool, destinations, arrival and facing.
#include "platform/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <DetourCrowd.h>
#include <glm/geometric.hpp>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/internal/NavMeshImpl.h"

namespace eng {
namespace {

// Keeps a fixed pool of agent slots and mirrors each enabled one as an agent of a Detour crowd.
// Public calls turn a handle into a slot through Get, and those that depend on the surface then
// run Sync, which re-adds the agents after a mesh rebuild, before they touch the crowd.
// SetDestination starts a walk, and Update advances the crowd, copies positions back, turns the
// facings and ends walks that arrive or fail. Slots hold what the crowd does not know: handle
// generation, facing, the requested goal and the position of a disabled agent.
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr float kArriveDistance = 0.05f;
constexpr float kTurnSpeedThreshold = 1e-3f;

// Maps any angle into (-180, 180]. fmod leaves a value strictly between -360 and 360, so one
// correction is enough: 270 becomes -90, and -540 becomes -180 and then 180.
float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a <= -180.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

glm::vec3 Vec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

void CheckDef(const NavAgentDef& d) {
  ENG_ASSERT(d.radius > 0.0f && d.height > 0.0f, "agent radius and height must be > 0");
  ENG_ASSERT(d.speed >= 0.0f && d.acceleration >= 0.0f && d.angularSpeed >= 0.0f &&
                 d.stoppingDistance >= 0.0f,
             "agent speed, acceleration, angular speed and stopping distance must be >= 0");
}

// Distance from the agent along its visible corners, when they reach the end of its path.
bool DistanceToEnd(const dtCrowdAgent& a, float& distance) {
  // No corners left is read as standing on the goal.
  if (a.ncorners == 0) {
    distance = 0.0f;
    return true;
  }
  // The crowd keeps only the next few corners, so the last one is the goal only when flagged as
  // the end. Otherwise distance stays unset: Update takes this as not arrived, and
  // GetRemainingDistance measures the whole corridor instead.
  if ((a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) return false;
  distance = glm::distance(Vec(a.npos), Vec(&a.cornerVerts[0]));
  for (int i = 1; i < a.ncorners; ++i)
    distance += glm::distance(Vec(&a.cornerVerts[(i - 1) * 3]), Vec(&a.cornerVerts[i * 3]));
  return true;
}

// One pool entry; its index is the handle's index and is unrelated to crowdIndex. Generations
// start at 1, so the null handle (generation 0) matches no slot.
struct AgentSlot {
  bool inUse = false;
  uint32_t generation = 1;
  bool enabled = true;
  int crowdIndex = -1;  // -1 while disabled
  NavAgentDef def;
  glm::vec3 position{0.0f};  // kept up to date after every update; the truth while disabled
  float facing = 0.0f;
  // Stays true after arrival or a reset, so the remaining distance can still be measured to the
  // last destination.
  bool hasDestination = false;
  bool walking = false;  // a move request is active (not arrived, not reset)
  // The point as the caller gave it, kept so that Sync can look it up again on a rebuilt surface;
  // destination is the on-surface point found for it.
  glm::vec3 requested{0.0f};
  glm::vec3 destination{0.0f};
};

}  // namespace

struct NavCrowd::Impl {
  NavMesh* mesh = nullptr;
  dtCrowd* crowd = nullptr;
  float maxAgentRadius = 1.0f;
  // The mesh build that the crowd's polygon references belong to; Sync compares it with the
  // current one.
  uint32_t seenVersion = 0;
  // Sized once in Init and not resized while the crowd lives, so slot pointers from Get hold until
  // Shutdown.
  std::vector<AgentSlot> agents;
  int count = 0;

  ~Impl() { dtFreeCrowd(crowd); }

  // Null for a stale or out-of-range handle and for every handle while there is no crowd, which
  // spares the callers a separate check for Init.
  AgentSlot* Get(NavAgentId id) {
    if (!crowd || id.index >= agents.size()) return nullptr;
    AgentSlot& s = agents[id.index];
    return (s.inUse && s.generation == id.generation) ? &s : nullptr;
  }

  const dtCrowdAgent* Agent(const AgentSlot& s) const {
    return s.crowdIndex >= 0 ? crowd->getAgent(s.crowdIndex) : nullptr;
  }

  dtCrowdAgentParams Params(const NavAgentDef& d) const {
    dtCrowdAgentParams p{};
    p.radius = d.radius;
    // Only the crowd's copy is clamped; the slot's def, and so GetDef, keeps the radius asked for.
    if (p.radius > maxAgentRadius) {
      Log::Warning("navigation agent radius above the crowd's maximum; clamped");
      p.radius = maxAgentRadius;
    }
    p.height = d.height;
    p.maxAcceleration = d.acceleration;
    p.maxSpeed = d.speed;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // units ahead to shorten its path.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Picks the avoidance set that Init tunes.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
  }

  // Adds the slot's agent to the crowd at position (snapped onto the surface when close).
  void Place(AgentSlot& s, const glm::vec3& position) {
    const dtCrowdAgentParams params = Params(s.def);
    s.crowdIndex = crowd->addAgent(&position.x, &params);
    // The crowd and the slot vector both have maxAgents entries and a slot holds at most one crowd
    // agent, so a slot being placed implies a free crowd entry.
    ENG_ASSERT(s.crowdIndex >= 0, "crowd pool and agent slots out of step");
    // Read back because adding may have moved the agent onto the surface.
    s.position = Vec(crowd->getAgent(s.crowdIndex)->npos);
  }

  // Saves the position before the crowd forgets it. Does nothing for a disabled agent, so
  // RemoveAgent can call it in either state.
  void Unplace(AgentSlot& s) {
    if (s.crowdIndex < 0) return;
    s.position = Vec(crowd->getAgent(s.crowdIndex)->npos);
    crowd->removeAgent(s.crowdIndex);
    s.crowdIndex = -1;
  }

  // Sends the agent toward the surface point nearest its requested destination.
  bool RequestTarget(AgentSlot& s) {
    glm::vec3 nearest;
    // A zero reference means no surface within the query extents; destination then keeps its
    // earlier value, and the caller decides what happens to the walk.
    const dtPolyRef ref = mesh->GetImpl().FindNearest(s.requested, mesh->Settings().queryExtents, nearest);
    if (!ref || !crowd->requestMoveTarget(s.crowdIndex, ref, &nearest.x)) return false;
    s.destination = nearest;
    return true;
  }

  // After a rebuild the crowd's polygon references are stale: every agent is added anew at
  // its position and, if it was walking, sent on to its destination again.
  void Sync() {
    if (!crowd || mesh->BuildVersion() == seenVersion) return;
    seenVersion = mesh->BuildVersion();
    for (AgentSlot& s : agents) {
      if (!s.inUse || s.crowdIndex < 0) continue;
      // Adding an agent anew starts it at rest, so its velocity is carried over by hand to keep it
      // from stopping dead at each rebuild.
      const glm::vec3 velocity = Vec(crowd->getAgent(s.crowdIndex)->vel);
      Unplace(s);
      // The argument refers to the very field Place overwrites; this works because Place hands it
      // to the crowd before assigning.
      Place(s, s.position);
      dtCrowdAgent* a = crowd->getEditableAgent(s.crowdIndex);
      a->vel[0] = velocity.x;
      a->vel[1] = velocity.y;
      a->vel[2] = velocity.z;
      // Looks up the original request, not the old snapped point. If it is off the new surface the
      // walk ends here.
      if (s.walking) s.walking = RequestTarget(s);
    }
  }
};

NavCrowd::NavCrowd() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
NavCrowd::~NavCrowd() = default;

bool NavCrowd::Init(NavMesh& mesh, int maxAgents, float maxAgentRadius) {
  Shutdown();
  ENG_ASSERT(maxAgents >= 1 && maxAgentRadius > 0.0f, "crowd needs >= 1 agent and a radius > 0");
  if (!mesh.IsInitialized()) {
    Log::Error("navigation crowd needs an initialised mesh");
    return false;
  }
  Impl& c = *impl_;
  c.crowd = dtAllocCrowd();
  if (!c.crowd || !c.crowd->init(maxAgents, maxAgentRadius, mesh.GetImpl().nav)) {
    Shutdown();
    Log::Error("navigation crowd could not be allocated");
    return false;
  }
  // Starts from a copy of the library's set 0, so fields not named here keep their defaults.
  dtObstacleAvoidanceParams avoidance = *c.crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  c.crowd->setObstacleAvoidanceParams(0, &avoidance);
  c.mesh = &mesh;
  c.maxAgentRadius = maxAgentRadius;
  c.seenVersion = mesh.BuildVersion();
  c.agents.assign(static_cast<size_t>(maxAgents), AgentSlot{});
  c.count = 0;
  return true;
}

// Also the cleanup for a failed Init and the first step of a new one, so it must cope with a crowd
// that is null or half set up.
void NavCrowd::Shutdown() {
  Impl& c = *impl_;
  dtFreeCrowd(c.crowd);
  c.crowd = nullptr;
  c.mesh = nullptr;
  c.agents.clear();
  c.count = 0;
}

NavAgentId NavCrowd::AddAgent(const NavAgentDef& def, const glm::vec3& position) {
  CheckDef(def);
  Impl& c = *impl_;
  if (!c.crowd) return NavAgentId{};
  // Without this the new agent would be placed on the new surface and then removed and added again
  // by the next Sync.
  c.Sync();
  for (uint32_t i = 0; i < c.agents.size(); ++i) {
    AgentSlot& s = c.agents[i];
    if (s.inUse) continue;
    const uint32_t generation = s.generation;
    // Clears whatever the previous user of the slot left, except the generation, which keeps old
    // handles stale.
    s = AgentSlot{};
    s.inUse = true;
    s.generation = generation;
    s.def = def;
    c.Place(s, position);
    ++c.count;
    return NavAgentId{i, generation};
  }
  return NavAgentId{};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
  Impl& c = *impl_;
  AgentSlot* s = c.Get(id);
  if (!s) return;
  c.Unplace(*s);
  s->inUse = false;
  // Outdates the handles to this agent. On wrap-around 0 is skipped because it marks the null
  // handle.
  if (++s->generation == 0) s->generation = 1;
  --c.count;
}

bool NavCrowd::IsValid(NavAgentId id) const { return impl_->Get(id) != nullptr; }
int NavCrowd::AgentCount() const { return impl_->count; }

const NavAgentDef& NavCrowd::GetDef(NavAgentId id) const {
  static const NavAgentDef kNone{};
  const AgentSlot* s = impl_->Get(id);
  return s ? s->def : kNone;
}

void NavCrowd::SetDef(NavAgentId id, const NavAgentDef& def) {
  CheckDef(def);
  Impl& c = *impl_;
  AgentSlot* s = c.Get(id);
  if (!s) return;
  s->def = def;
  // A disabled agent only stores the def; Place builds the crowd's parameters from it on enabling.
  if (s->crowdIndex >= 0) {
    const dtCrowdAgentParams params = c.Params(def);
    c.crowd->updateAgentParameters(s->crowdIndex, &params);
  }
}

bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& destination) {
  Impl& c = *impl_;
  AgentSlot* s = c.Get(id);
  if (!s) return false;
  c.Sync();
  if (s->crowdIndex < 0) {
    s->walking = false;
    return false;
  }
  s->requested = destination;
  if (!c.RequestTarget(*s)) {
    // The previous path is dropped too, so a refused destination stops the agent instead of
    // letting it walk on to the old one.
    c.crowd->resetMoveTarget(s->crowdIndex);
    s->walking = false;
    return false;
  }
  s->hasDestination = true;
  s->walking = true;
  return true;
}

void NavCrowd::ResetPath(NavAgentId id) {
  Impl& c = *impl_;
  AgentSlot* s = c.Get(id);
  if (!s) return;
  c.Sync();
  if (s->crowdIndex >= 0) c.crowd->resetMoveTarget(s->crowdIndex);
  s->walking = false;
}

glm::vec3 NavCrowd::GetDestination(NavAgentId id) const {
  const AgentSlot* s = impl_->Get(id);
  return s ? s->destination : glm::vec3(0.0f);
}

void NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
  Impl& c = *impl_;
  AgentSlot* s = c.Get(id);
  // Enabling twice must not reach Place, which would overwrite crowdIndex and leave the first
  // crowd agent without an owner.
  if (!s || s->enabled == enabled) return;
  c.Sync();
  s->enabled = enabled;
  s->walking = false;
  if (enabled) {
    c.Place(*s, s->position);
  } else {
    c.Unplace(*s);
  }
}

bool NavCrowd::IsEnabled(NavAgentId id) const {
  const AgentSlot* s = impl_->Get(id);
  return s && s->enabled;
}

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
  Impl& c = *impl_;
  AgentSlot* s = c.Get(id);
  if (!s) return false;
  c.Sync();
  s->walking = false;
  // The raw point is stored without snapping; that happens when the agent is enabled.
  if (!s->enabled) {
    s->position = position;
    return c.mesh->IsOnMesh(position);
  }
  // Removing and adding again gives the agent a fresh corridor and no velocity at the new place.
  c.Unplace(*s);
  c.Place(*s, position);
  return c.Agent(*s)->state == DT_CROWDAGENT_STATE_WALKING;
}

glm::vec3 NavCrowd::GetPosition(NavAgentId id) const {
  Impl& c = *impl_;
  const AgentSlot* s = c.Get(id);
  if (!s) return glm::vec3(0.0f);
  // Sync can change the crowd even from a const getter, since constness stops at the impl_
  // pointer. Getters run it so that their answers match the rebuilt surface.
  c.Sync();
  const dtCrowdAgent* a = c.Agent(*s);
  return a ? Vec(a->npos) : s->position;
}

glm::vec3 NavCrowd::GetVelocity(NavAgentId id) const {
  Impl& c = *impl_;
  const AgentSlot* s = c.Get(id);
  if (!s) return glm::vec3(0.0f);
  c.Sync();
  const dtCrowdAgent* a = c.Agent(*s);
  return a ? Vec(a->vel) : glm::vec3(0.0f);
}

float NavCrowd::GetFacing(NavAgentId id) const {
  const AgentSlot* s = impl_->Get(id);
  return s ? s->facing : 0.0f;
}

void NavCrowd::SetFacing(NavAgentId id, float yawDegrees) {
  if (AgentSlot* s = impl_->Get(id)) s->facing = WrapDegrees(yawDegrees);
}

bool NavCrowd::IsOnMesh(NavAgentId id) const {
  Impl& c = *impl_;
  const AgentSlot* s = c.Get(id);
  if (!s) return false;
  c.Sync();
  const dtCrowdAgent* a = c.Agent(*s);
  return a && a->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavCrowd::HasPath(NavAgentId id) const {
  Impl& c = *impl_;
  const AgentSlot* s = c.Get(id);
  if (!s) return false;
  c.Sync();
  const dtCrowdAgent* a = c.Agent(*s);
  return a && s->walking && a->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// True from SetDestination until the crowd, during its updates, has a full path or gives up;
// HasPath takes over once the target is valid.
bool NavCrowd::IsPathPending(NavAgentId id) const {
  Impl& c = *impl_;
  const AgentSlot* s = c.Get(id);
  if (!s) return false;
  c.Sync();
  const dtCrowdAgent* a = c.Agent(*s);
  return a && s->walking &&
         (a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
          a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
          a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

// Tries the visible corners first, then the length of the whole corridor, and last the straight
// line to the destination, which also serves agents that are stopped, disabled or still waiting
// for a path.
float NavCrowd::GetRemainingDistance(NavAgentId id) const {
  Impl& c = *impl_;
  const AgentSlot* s = c.Get(id);
  if (!s || !s->hasDestination) return 0.0f;
  c.Sync();
  const dtCrowdAgent* a = c.Agent(*s);
  if (a && s->walking && a->targetState == DT_CROWDAGENT_TARGET_VALID) {
    float distance = 0.0f;
    if (DistanceToEnd(*a, distance)) return distance;
    distance = c.mesh->GetImpl().CorridorLength(Vec(a->npos), Vec(a->corridor.getTarget()),
                                                a->corridor.getPath(), a->corridor.getPathCount());
    if (distance >= 0.0f) return distance;
  }
  return glm::distance(a ? Vec(a->npos) : s->position, s->destination);
}

void NavCrowd::Update(float dt) {
  ENG_ASSERT(dt > 0.0f, "crowd update needs dt > 0");
  Impl& c = *impl_;
  if (!c.crowd) return;
  // Must come before the crowd's update, which would otherwise steer along polygon references from
  // the old build.
  c.Sync();
  c.crowd->update(dt, nullptr);
  for (AgentSlot& s : c.agents) {
    if (!s.inUse || s.crowdIndex < 0) continue;
    const dtCrowdAgent& a = *c.crowd->getAgent(s.crowdIndex);
    s.position = Vec(a.npos);
    // A nearly still agent has no meaningful direction, so it keeps its facing.
    if (std::hypot(a.vel[0], a.vel[2]) > kTurnSpeedThreshold) {
      // x comes before z so that 0 faces +Z and 90 faces +X: velocity (1, 0, 0) gives 90.
      const float target = std::atan2(a.vel[0], a.vel[2]) * kRadToDeg;
      const float maxTurn = s.def.angularSpeed * dt;
      // Wrapping the difference picks the shorter way round. From 170 toward -170 it is 20, not
      // -340; at 120 degrees per second and dt 0.1 the turn is capped at 12, giving 182, stored as
      // -178.
      s.facing = WrapDegrees(s.facing + std::clamp(WrapDegrees(target - s.facing), -maxTurn, maxTurn));
    }
    if (!s.walking) continue;
    if (a.targetState == DT_CROWDAGENT_TARGET_FAILED) {
      s.walking = false;
      continue;
    }
    float remaining = 0.0f;
    // Arrival needs a finished path whose end is in view. The minimum distance lets an agent with
    // stopping distance 0 arrive without having to hit the goal exactly.
    if (a.targetState == DT_CROWDAGENT_TARGET_VALID && a.state == DT_CROWDAGENT_STATE_WALKING &&
        DistanceToEnd(a, remaining) &&
        remaining <= std::max(s.def.stoppingDistance, kArriveDistance)) {
      // Dropping the target makes the crowd brake the agent; clearing walking keeps Sync from
      // sending it off again.
      c.crowd->resetMoveTarget(s.crowdIndex);
      s.walking = false;
    }
  }
}

}  // namespace eng
