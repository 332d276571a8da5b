// The base of the shapes that give a scene object a physical volume or a trigger volume.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/physics/ColliderDef.h"
#include "platform/physics/PhysicsIds.h"

namespace eng {

class Rigidbody;

// Where a collider's shape is placed: the frame of the body it belongs to.
struct ColliderFrame {
  glm::vec3 position{0.0f};  // world position of the body (x, z used)
  float yaw = 0.0f;          // degrees
};

// A collider belongs to the nearest enabled Rigidbody on its object or its ancestors; a
// collider without one is a static body of its own. Its volume is its footprint on the
// ground plane extruded over a world height range, both scaled by its object's scale.
//
// Enabling and disabling go through the component's enabled flag (and its object's active
// flag): a disabled collider neither collides, triggers nor is hit by rays, and trigger
// contacts it had end with exits delivered at the next physics step. Size, centre, trigger
// flag, scale, layer and placement relative to the body may change at run time; the world
// takes them at the next physics step (a change of footprint or trigger flag makes a new
// volume: its contacts start over with an exit and an enter).
//
// The collision layer is the object's layer (GameObject::layer), its tag the object's tag.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The Rigidbody this collider belongs to, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  bool CompareTag(const std::string& tag) const;

  // The handle of the collider in the system's world (null while there is none).
  ColliderId colliderId() const { return id_; }

  // Fills def with this collider's shape placed in frame (the body's frame): shape fields,
  // footprint offset and rotation, and world height range. Trigger flag and layer are set
  // by the caller. Sizes are kept above a small minimum so that a zero scale stays valid.
  virtual void BuildShape(const ColliderFrame& frame, ColliderDef& def) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Smallest half size or radius given to the world, in world units.
  static constexpr float kMinExtent = 0.001f;

  // The world point of a local centre, and the footprint offset and yaw of the object
  // relative to frame; shared by the shapes.
  void PlaceInFrame(const glm::vec3& center, const ColliderFrame& frame, glm::vec3& worldCenter,
                    ColliderDef& def) const;

 private:
  friend class PhysicsSystem;

  ColliderId id_;
  BodyId ownBody_;                 // the static body made for a collider without a Rigidbody
  Rigidbody* attached_ = nullptr;  // valid while id_ is; reset when that body leaves
  size_t systemIndex_ = SIZE_MAX;
  ColliderDef built_;              // what id_ was made from
};

}  // namespace eng
