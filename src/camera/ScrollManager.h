// The pan-and-zoom camera rig: one-finger pan through a physics body, pinch and wheel zoom.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/input/InputTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraComponent.h"

// Panning sets the rig body's velocity so the world point under the finger goes back to
// the grabbed point; after the release only the body's damping slows it. A press that
// begins on a UI element never pans. A pinch moves the zoom target (the camera's
// orthographic size) within [zoomMax, zoomMin]; afterwards it springs back inside the
// limits by zoomLimitsSmoothSize. The camera size eases toward the target every frame.
// Pointer positions are screen pixels; world points are taken at depth 0.
class ScrollManager : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<ScrollManager>& t);

  // The live instance; without one, a scene object named "ScrollManager" is made for it.
  static ScrollManager* Instance();

  static inline eng::Ref<ScrollManager> _instance;

  eng::Ref<eng::Camera> camComponent;    // the orthographic camera whose size is the zoom
  eng::Ref<eng::Transform> t;            // the rig, found on creation
  eng::Ref<eng::Rigidbody> rb;           // the rig's body, found on creation
  eng::Ref<eng::ClipPlayer> animation;   // plays the end-of-level clip, found on creation
  float zoomSmoothSpeed = 1.f;
  float zoomStrenght = 1.f;              // camera size per pixel of pinch
  float zoomMax = 5.f;                   // smallest camera size (closest)
  float zoomMin = 10.f;                  // largest camera size (farthest)
  float zoomLimitsSmoothSize = 1.f;      // overshoot a pinch may make past the limits
  glm::vec2 touch0PrevPos{0.f};
  glm::vec2 touch1PrevPos{0.f};
  float prevMagnitude = 0.f;
  float currentMagnitude = 0.f;
  eng::Touch touch0;
  eng::Touch touch1;
  float difference = 0.f;
  float zoomTarget = 0.f;                // camera size being approached
  float actualZoom = 0.f;                // camera size applied
  float minimumDistanceToPan = 1.f;      // world distance before a press starts panning
  glm::vec3 beforeTouchStart{0.f};
  float beforeDistance = 0.f;
  glm::vec3 touchStart{0.f};
  glm::vec3 direction{0.f};
  float smoothSpeed = 1.f;               // velocity per unit of pan offset
  bool playerControl = true;
  bool isScrolling = false;
  bool isZooming = false;
  bool canScroll = false;
  bool checkBeforeStart = false;
  bool twoTouches = false;

  // Glides the rig to targetPos's horizontal position in timeToSnap seconds (ease-in-out);
  // its height stays.
  void GoToSnap(glm::vec3 targetPos, float timeToSnap);
  // Sets the zoom target; the easing rate stays zoomSmoothSpeed, timeToZoom is not used.
  void GoToZoom(float zoomTarget, float timeToZoom);
  // Sets the camera size to zoomMin at once; the eased zoom takes over again next frame.
  void StartLevel();
  // Plays the rig's default clip.
  void EndLevel();

  void OnCreate() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  eng::Routine Snap(glm::vec3 targetPos, float timeToSnap);
  // The world point under a screen point at depth 0.
  glm::vec3 WorldPoint(const glm::vec2& screen) const;
  void UpdatePan();
  void UpdateZoomTarget();
};
