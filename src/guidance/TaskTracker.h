// The guide arrow on the avatar and the dotted path on the floor that lead to the nearest target.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/SharedRefs.h"
#include "guidance/PointerTargetsRuntimeRef.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace eng {
class PositionConstraint;
}

// Lives on the arrow's object. The arrow rides on the avatar through a position constraint,
// turns toward the second point of the way and grows with the distance to its end; the dots,
// a pool of kPoolSize made once from the dot template, are laid backward along the path
// corners from the target to the avatar, spaced displayPointsDist apart across corners.
//
// Sizes: the arrow is at zero size within arrowRadius² of the way's end and at full size
// from arrowRadius² + arrowRadius on; a dot is at zero size within 2 pathPointsRadius² of
// the arrow and at full size from pathPointsRadius (2 pathPointsRadius + 1) on.
//
// Within a frame the frame tick runs first, on the way computed at the end of the previous
// frame; the UpdateWay routine then computes the way for the next frame.
class TaskTracker : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<TaskTracker>& t);

  static constexpr int kPoolSize = 100;

  eng::Ref<PlayerRef> playerRef;                      // gives the avatar the arrow follows
  eng::Ref<PointerTargetsRuntimeRef> pointerTargets;  // the shared target set
  eng::Ref<eng::GameObject> pathDisplayPointPrefab;   // the dot template; its first child pops in
  float arrowRadius = 1.f;                            // world units
  float pathPointsRadius = 1.f;                       // world units
  float displayPointsDist = 1.f;                      // dot spacing along the path, world units
  glm::vec3 dir{0.f};                                 // flat facing of the arrow (unit length)
  float dist = 0.f;                                   // planar distance to the way's last point
  glm::quat targetRot{1.f, 0.f, 0.f, 0.f};            // rotation the arrow turns toward
  glm::vec3 targetScale{0.f};                         // scale the arrow grows or shrinks toward
  std::vector<glm::vec3> currentWay;                  // points along the path, start first
  bool activated = false;                             // the arrow is switched on
  eng::Tween currentTween;                            // the show or hide scale tween
  std::vector<eng::Ref<eng::GameObject>> pathDisplayPoints;  // the dot pool, in creation order
  bool displayWayCreated = false;                     // the pop-in ran for the current target
  eng::Ref<eng::GameObject> lastTarget;               // target of the last pop-in
  eng::Ref<eng::PositionConstraint> positionConstraint;  // keeps the arrow on the avatar

  // Switches the arrow on: computes the way, grows the arrow over 1 s (out-elastic) and
  // faces it along the way at once.
  void Activation();
  // Switches the arrow off: shrinks it to zero over 0.5 s.
  void Deactivation();
  // Empties the shared target set. For authored events.
  void ClearTargetsList();
  // How many dots the last frame tick laid on the path.
  int usedDisplayPoints() const { return usedPoints_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  // Once per frame, after the frame ticks: switches the arrow on or off with the target set
  // and computes the way for the next frame.
  eng::Routine UpdateWay();
  // Rides on the avatar once it has published itself; true when attached.
  bool AttachToPlayer();
  bool SetHoldsMissingTarget() const;
  void HideDot(eng::GameObject& dot);
  void HideDotsFrom(int first);
  // Lays the dots backward along the path corners; returns how many were used.
  int PlaceDots(const std::vector<glm::vec3>& corners);
  void PopIn(int used);
  void TurnAndScaleArrow();

  bool attached_ = false;
  int usedPoints_ = 0;
};
