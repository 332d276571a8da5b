// Navigation agents that walk their paths on a NavMesh and steer around each other.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace eng {

class NavMesh;

// Everything an agent starts with; checked when the agent is added or changed.
struct NavAgentDef {
  float radius = 0.5f;             // > 0, at most the crowd's maxAgentRadius
  float height = 2.0f;             // > 0
  float speed = 3.5f;              // >= 0, world units per second
  float acceleration = 8.0f;       // >= 0, world units per second²
  float angularSpeed = 120.0f;     // >= 0, degrees per second the facing turns toward the motion
  float stoppingDistance = 0.0f;   // >= 0; the agent stops this far (along its path) from the goal
};

// A handle to an agent; stale once the agent is removed (then it reads as absent).
struct NavAgentId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  friend bool operator==(NavAgentId a, NavAgentId b) {
    return a.index == b.index && a.generation == b.generation;
  }
};

// A fixed pool of agents on one NavMesh. Each Update moves every enabled agent along its path
// with its speed and acceleration, avoiding the other agents, and turns its facing at its
// angular speed toward its direction of motion. An agent arrives when the rest of its path is
// no longer than its stopping distance (or 0.05 units, whichever is more); it then brakes
// and keeps no path. A disabled agent leaves the crowd: it keeps its position, has no
// velocity and no path, and others no longer avoid it. After the mesh is rebuilt, every
// enabled agent is placed on the new surface (at the nearest point, if it is close) and keeps
// walking to its destination.
class NavCrowd {
 public:
  NavCrowd();
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // The mesh must be initialised, stay so (Init it again and the crowd must be initialised
  // again too) and outlive the crowd. Allocates the whole pool; agents are added to it.
  bool Init(NavMesh& mesh, int maxAgents = 64, float maxAgentRadius = 1.0f);
  void Shutdown();

  // A new enabled agent at position (moved onto the surface when close); the null handle
  // when the pool is full.
  NavAgentId AddAgent(const NavAgentDef& def, const glm::vec3& position);
  void RemoveAgent(NavAgentId agent);
  bool IsValid(NavAgentId agent) const;
  int AgentCount() const;

  const NavAgentDef& GetDef(NavAgentId agent) const;
  void SetDef(NavAgentId agent, const NavAgentDef& def);

  // Starts walking to the surface point nearest destination (within the mesh's query
  // extents). False, with the agent's path cleared, when the agent is disabled or the
  // destination is off the surface.
  bool SetDestination(NavAgentId agent, const glm::vec3& destination);
  // Stops walking: clears the path; the agent brakes.
  void ResetPath(NavAgentId agent);
  // The on-surface destination of the last successful SetDestination.
  glm::vec3 GetDestination(NavAgentId agent) const;

  // Enabling puts the agent back into the crowd at its kept position, with no path.
  void SetEnabled(NavAgentId agent, bool enabled);
  bool IsEnabled(NavAgentId agent) const;

  // Moves the agent at once, clearing its path. True when it lands on the surface.
  bool Warp(NavAgentId agent, const glm::vec3& position);

  glm::vec3 GetPosition(NavAgentId agent) const;
  glm::vec3 GetVelocity(NavAgentId agent) const;
  // Yaw in degrees about +Y in (-180, 180]; 0 faces +Z, 90 faces +X.
  float GetFacing(NavAgentId agent) const;
  void SetFacing(NavAgentId agent, float yawDegrees);

  // Enabled and standing on the surface.
  bool IsOnMesh(NavAgentId agent) const;
  // Walking a computed path (false before the path is ready, after arrival and when stopped).
  bool HasPath(NavAgentId agent) const;
  // A destination was set and its path is still being computed.
  bool IsPathPending(NavAgentId agent) const;
  // Distance along the path to the destination while walking; otherwise the straight
  // distance to the last destination (0 when none was set).
  float GetRemainingDistance(NavAgentId agent) const;

  // Advances every enabled agent by dt seconds (> 0). No allocation.
  void Update(float dt);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
