// A follow-camera rig: keeps a group of targets framed at an offset, turns and zooms its camera.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

namespace eng {
class Camera;
}
class CameraLimiter;

// After each frame, while `follow` is on and there are targets: the rig moves toward the
// group's centre + offset on the axes of movingAxes, turns toward fixed angles (or its camera
// looks at the group), and with zoomFollow its camera slides along its view direction, nearer
// as the group spreads. Every step closes the fraction delta time x speed (at most all) of
// the remaining gap, so a frame longer than 1 / speed snaps to the goal. Targets that no
// longer exist are passed over.
class CameraFollower : public eng::Component {
 public:
  enum class Axes : int32_t { None = 0, X = 1, Y = 2, Z = 4 };

  static void Describe(eng::TypeBuilder<CameraFollower>& t);

  // The most recently created follower.
  static inline eng::Ref<CameraFollower> I;

  bool onAwake = false;                     // start following right after creation
  std::vector<eng::Ref<eng::Transform>> targets;
  eng::Ref<eng::Camera> cam;                // the child camera that zoom moves and look-at turns
  Axes movingAxes = static_cast<Axes>(7);   // flags: the world axes the rig follows along
  glm::vec3 offset{0.f};                    // rig position relative to the group's centre
  float smoothSpeed = 1.f;                  // follow speed, also of the turn to fixed angles
  bool camLookingTarget = false;            // the camera looks at the group
  float lookingSmoothSpeed = 1.f;
  bool canRotateX = false, canRotateY = false, canRotateZ = false;
  float angleX = 0.f, angleY = 0.f, angleZ = 0.f;  // fixed rig angles, degrees
  bool zoomFollow = false;
  float minZoom = 1.f;         // camera distance at full spread
  float maxZoom = 1.f;         // camera distance with no spread
  float zoomLimiter = 50.f;    // spread at which minZoom is reached
  float zoomSmoothSpeed = 1.f;
  bool follow = false;
  glm::vec3 centerPoint{0.f};  // the group's centre, recomputed while following
  bool fixedZoomActive = false;
  float fixedZoom = 0.f;
  // When set, every goal of the move is first bounded by this limiter (KeepInside), so
  // the view never shows ground outside its bounds however far the targets go.
  eng::Ref<CameraLimiter> limiter;

  // After `delay` seconds, follow = true / false (each call applies its own state when its
  // own wait ends).
  void StartFollow(float delay);
  void StopFollow(float delay);
  // Appends one target; with overrideSame a target already in the list is not added again.
  void AddTargets(eng::Transform* target, bool overrideSame);
  // Appends every target in order (overrideSame is not consulted).
  void AddTargets(const std::vector<eng::Transform*>& newTargets, bool overrideSame);
  // Removes the first occurrence of each given target.
  void RemoveTargets(eng::Transform* target);
  void RemoveTargets(const std::vector<eng::Transform*>& oldTargets);
  // Replaces the targets.
  void SetTargets(eng::Transform* target);
  void SetTargets(const std::vector<eng::Transform*>& newTargets);
  // From now on the zoom distance is value.
  void SetFixedZoom(float value);
  // Keeps the current framing: centerPoint = average of the targets' positions, offset = rig
  // position - centerPoint (the rig's position with no targets).
  void GetCurrentOffset();
  // Moves the rig at once to targetPos + offset.
  void SetInstantPoint(const glm::vec3& targetPos);
  // The only target's position, else the centre of the smallest axis-aligned box around the
  // targets (zero with no targets).
  glm::vec3 GetCenterPoint() const;
  // The x-extent of that box (0 with fewer than two targets).
  float GetGreatestDistance() const;

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  eng::Routine FollowStateDelay(float delay, bool state);
  bool HasLiveTarget() const;
  void Move(float dt);
  void Turn(float dt);
  void Zoom(float dt);
};
