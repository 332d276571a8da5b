// A physics body on a scene object: moved by forces, velocity and contacts on the ground plane.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/physics/BodyDef.h"
#include "platform/physics/PhysicsIds.h"

namespace eng {

// How AddForce changes the velocity: Force and Acceleration act over the next physics step
// (Force divided by the mass, Acceleration as given); Impulse (divided by the mass) and
// VelocityChange are added to the velocity at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// The body simulates the object's world x and z and its yaw; the object's height is never
// changed by physics. The colliders on this object and on its descendants (down to the next
// Rigidbody) are the body's shape.
//
// Poses: a dynamic body's pose is written to its transform after every physics step; moving
// the transform from code teleports the body at the next step (keeping its velocity). A
// kinematic body follows its transform (or MovePosition/MoveRotation) by velocity during
// the step, so it pushes dynamic bodies instead of jumping through them. A static body is
// moved only by teleporting. Game rules (physics steps, frame hooks, routines) read the
// physics pose in the transform; from the frame's interpolation to the end of its drawing
// (late-frame hooks, cameras, rendering) the transform of a body the world moves shows the
// pose between its last two steps instead (see PhysicsSystem), so motion is smooth at any
// frame rate. position() and rotation() always give the physics pose.
//
// Authored fields may be changed at run time; they take effect at the next physics step.
// The body exists while the component is enabled and its object active; a disabled body
// leaves the world (its trigger contacts end with exits at the next step).
class Rigidbody : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  bool isKinematic = false;      // overrides bodyType with Kinematic
  float mass = 1.0f;             // > 0
  float drag = 0.0f;             // linear damping per second, >= 0: v *= 1 / (1 + h * drag) per step
  float angularDrag = 0.05f;     // >= 0, the same for the turning speed
  bool freezeRotation = false;   // contacts never turn the body; SetRotation still does

  // The type the body is simulated with: Kinematic when isKinematic, else bodyType.
  BodyType effectiveType() const { return isKinematic ? BodyType::Kinematic : bodyType; }

  // World velocity (y is always 0).
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  // Degrees per second about +Y.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // Dynamic bodies only; ignored by kinematic and static ones.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  // The body's pose: world x and z with the transform's height, and its yaw.
  glm::vec3 position() const;
  glm::quat rotation() const;
  // Teleports the body and its transform now (the transform takes p's height too).
  void SetPosition(const glm::vec3& p);
  // Turns the body and its transform to the yaw of q now.
  void SetRotation(const glm::quat& q);
  // Kinematic: moves to p (turns to q) during the next step, pushing what is in the way.
  // Dynamic and static: the same as SetPosition / SetRotation.
  void MovePosition(const glm::vec3& p);
  void MoveRotation(const glm::quat& q);

  // The handle of the body in the system's world (null while there is none).
  BodyId bodyId() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;

  BodyId body_;
  size_t systemIndex_ = SIZE_MAX;
  // What the body was made with, to notice changes of the authored fields.
  BodyType builtType_ = BodyType::Dynamic;
  float builtMass_ = 1.0f;
  float builtDrag_ = 0.0f;
  float builtAngularDrag_ = 0.05f;
  bool builtFreeze_ = false;
  // The pose last exchanged between body and transform (x, z and yaw).
  glm::vec3 syncedPosition_{0.0f};
  float syncedYaw_ = 0.0f;
  // Forces for the next step, handed to the world after the authored fields are applied.
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 pendingAcceleration_{0.0f};
  // Kinematic move requests for the next step.
  bool hasMovePosition_ = false;
  bool hasMoveYaw_ = false;
  glm::vec3 movePosition_{0.0f};
  float moveYaw_ = 0.0f;
  // Interpolation: the pose before the last step (x, z and yaw), and whether that step wrote
  // the world's pose into the transform (only such bodies are blended).
  glm::vec3 stepFromPosition_{0.0f};
  float stepFromYaw_ = 0.0f;
  bool worldMoved_ = false;
  // While a blended pose is shown: the local pose it replaced and the local pose it wrote.
  bool showing_ = false;
  glm::vec3 heldLocalPosition_{0.0f};
  glm::quat heldLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 shownLocalPosition_{0.0f};
  glm::quat shownLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace eng
