// A navigation agent on a scene object: walks to destinations on the surface, steering around others.
#pragma once

#include <cstddef>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshPath.h"

namespace eng {

// The agent joins the crowd at its first SetDestination after it is enabled and from then
// on drives its object: after the frame hooks of every frame the crowd moves it, and its
// position (the surface height included) and facing are written to its transform. Moving the
// transform from code warps the agent there at the next update, keeping its destination.
// An agent that is never given a destination stays out of the crowd: it can answer path
// queries (CalculatePath) from its transform's position without pushing anyone.
//
// Disabling the component (or deactivating its object) takes the agent out of the crowd: it
// keeps its position and forgets its path. A destination set before any surface exists is
// kept and walked to once the surface is built. Authored fields may change at run time;
// they take effect at the next update.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;             // >= 0, world units per second
  float acceleration = 8.0f;      // >= 0, world units per second²
  float angularSpeed = 120.0f;    // >= 0, degrees per second the facing turns toward the motion
  float stoppingDistance = 0.0f;  // >= 0; the agent stops this far along its path from the goal
  float radius = 0.5f;            // > 0, at most NavigationSystem::kMaxAgentRadius
  float height = 2.0f;            // > 0

  // Starts walking to the surface point nearest target. False when the agent is disabled or
  // target is off the surface (its path is then cleared). With no surface built yet the
  // request is kept (pathPending) and the result is true.
  bool SetDestination(const glm::vec3& target);
  // The on-surface destination of the last accepted SetDestination (the kept target while
  // pending); the agent's position when it has none.
  glm::vec3 destination() const;
  // Stops walking: the path is cleared and the agent brakes.
  void ResetPath();
  // Moves the agent (and its transform) to position at once, clearing its path. True when
  // it lands on the surface.
  bool Warp(const glm::vec3& position);

  // The path from the transform's position to the surface point nearest target, into path
  // (cleared first). Does not join the crowd. True for a complete or partial path; false
  // when the agent is disabled, no surface exists or either end is off the surface.
  bool CalculatePath(const glm::vec3& target, NavMeshPath& path) const;

  // Enabled, and standing on the surface.
  bool isOnNavMesh() const;
  // World units per second; zero out of the crowd.
  glm::vec3 velocity() const;
  // Walking a computed path (false before the path is ready, after arrival, when stopped).
  bool hasPath() const;
  // A destination was set and its path is not ready yet.
  bool pathPending() const;
  // Along the path while walking; otherwise the straight distance to the last destination
  // (0 when there is none).
  float remainingDistance() const;

  // The crowd agent, null while out of the crowd.
  NavAgentId agentId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  NavAgentDef Def() const;
  bool Join();
  void Leave();
  // Around the crowd update: kept requests, changed fields and moves from code in; the new
  // pose out to the transform.
  void PreUpdate();
  void PostUpdate();

  NavAgentId id_;
  size_t systemIndex_ = SIZE_MAX;
  bool pending_ = false;          // a destination waits for a surface
  bool hasDestination_ = false;   // the crowd holds a destination of ours
  glm::vec3 requested_{0.0f};     // the last target asked for
  glm::vec3 written_{0.0f};       // the position last written to the transform
  float writtenYaw_ = 0.0f;
  NavAgentDef builtDef_;
};

}  // namespace eng
