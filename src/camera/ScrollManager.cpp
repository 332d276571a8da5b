// Pan, pinch, wheel zoom and snaps of the pan-and-zoom camera rig.
#include "camera/ScrollManager.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEventSystem.h"

// Turns touch and mouse input into movement of a camera rig: a drag sets a rigidbody's velocity,
// while a pinch or the wheel moves a zoom target that the orthographic size eases toward. Each
// late frame handles the pan before the zoom. The two share canScroll and checkBeforeStart,
// through which a pinch stops a running pan and blocks a new one. GoToSnap moves the rig by a
// routine of its own.
void ScrollManager::Describe(eng::TypeBuilder<ScrollManager>& t) {
  using S = ScrollManager;
  t.Field("camComponent", &S::camComponent)
      .Field("zoomSmoothSpeed", &S::zoomSmoothSpeed)
      .Field("zoomStrenght", &S::zoomStrenght)
      .Field("zoomMax", &S::zoomMax)
      .Field("zoomMin", &S::zoomMin)
      .Field("zoomLimitsSmoothSize", &S::zoomLimitsSmoothSize)
      .Field("minimumDistanceToPan", &S::minimumDistanceToPan)
      .Field("smoothSpeed", &S::smoothSpeed)
      .Op("StartLevel", &S::StartLevel)
      .Op("EndLevel", &S::EndLevel);
}

// Makes an object with this component when none is registered, so an active scene is needed only
// in that case.
ScrollManager* ScrollManager::Instance() {
  if (!_instance) {
    eng::Scene* scene = eng::Scene::Active();
    ENG_ASSERT(scene != nullptr, "ScrollManager::Instance needs an active scene");
    ScrollManager* made = scene->CreateObject("ScrollManager")->AddComponent<ScrollManager>();
    _instance = made;
  }
  return _instance.Get();
}

void ScrollManager::OnCreate() {
  _instance = this;
  t = &transform();
  rb = gameObject().GetComponent<eng::Rigidbody>();
  animation = gameObject().GetComponent<eng::ClipPlayer>();
  // Both values start at the camera's own size, so the first frames do not glide from some other
  // zoom.
  if (eng::Camera* cam = camComponent.Get()) zoomTarget = actualZoom = cam->orthographicSize;
}

void ScrollManager::OnDestroy() {
  // An instance that has already been replaced must not clear the reference to its successor.
  if (_instance == this) _instance.Reset();
}

glm::vec3 ScrollManager::WorldPoint(const glm::vec2& screen) const {
  const eng::Camera* cam = camComponent.Get();
  return cam ? cam->ScreenToWorldPoint(glm::vec3(screen, 0.f)) : glm::vec3(0.f);
}

void ScrollManager::OnLateFrame() {
  UpdatePan();
  UpdateZoomTarget();
  // Added after the limits in UpdateZoomTarget, so the wheel can carry the target past them until
  // the next frame's check.
  zoomTarget -= eng::Input::GetAxis("Mouse ScrollWheel");
  const float f = std::clamp(eng::Time::deltaTime() * zoomSmoothSpeed, 0.f, 1.f);
  // The smoothstep factor makes small steps gentler: f of 0.25 closes about 0.16 of the gap, and f
  // of 0.5 closes half.
  actualZoom += (zoomTarget - actualZoom) * (f * f * (3.f - 2.f * f));
  if (eng::Camera* cam = camComponent.Get()) cam->orthographicSize = actualZoom;
}

void ScrollManager::UpdatePan() {
  const int touches = eng::Input::touchCount();
  if (eng::UiEventSystem* ui = eng::UiEventSystem::Current())
    for (int i = 0; i < touches; ++i) {
      const eng::Touch touch = eng::Input::GetTouch(i);
      // A touch that begins over the UI keeps a pan from starting until the release below hands
      // control back.
      if (touch.phase == eng::TouchPhase::Began && ui->IsPointerOverGameObject(touch.fingerId)) playerControl = false;
    }

  const bool released = eng::Input::GetMouseButtonUp(0);
  const bool held = eng::Input::GetMouseButton(0);
  const glm::vec2 pointer = eng::Input::mousePosition();
  // The pan anchor and the current point both take the vertical screen coordinate times 3.
  const glm::vec2 panPointer(pointer.x, pointer.y * 3.f);
  if (released) playerControl = true;
  if (playerControl) {
    if (eng::Input::GetMouseButtonDown(0)) beforeTouchStart = WorldPoint(pointer);
    if (held && !canScroll && checkBeforeStart) {
      beforeDistance = glm::distance(beforeTouchStart, WorldPoint(pointer));
      if (beforeDistance >= minimumDistanceToPan) {
        // The anchor is taken where the drag passes the threshold, not where it was pressed, so
        // the pan starts from zero offset instead of a jump.
        touchStart = WorldPoint(panPointer);
        isScrolling = true;
        canScroll = true;
      }
    }
  }
  if (touches <= 1 && held && canScroll) {
    // Anchor minus current point: the rig moves against the drag, so the view seems to follow the
    // finger.
    direction = touchStart - WorldPoint(panPointer);
    if (eng::Rigidbody* body = rb.Get()) body->SetVelocity(direction * smoothSpeed);
  }
  if (released) {
    isScrolling = false;
    canScroll = false;
  }
  // After a pinch, the finger left on the screen cannot start a pan; all touches have to end
  // first.
  if (touches == 0) checkBeforeStart = true;
}

void ScrollManager::UpdateZoomTarget() {
  if (eng::Input::touchCount() == 2) {
    isZooming = true;
    canScroll = false;
    checkBeforeStart = false;
    twoTouches = true;
    touch0 = eng::Input::GetTouch(0);
    touch1 = eng::Input::GetTouch(1);
    // Subtracting each finger's last movement gives its earlier position, so the change in
    // distance needs no stored state from the frame before.
    touch0PrevPos = touch0.position - touch0.deltaPosition;
    touch1PrevPos = touch1.position - touch1.deltaPosition;
    prevMagnitude = glm::length(touch0PrevPos - touch1PrevPos);
    currentMagnitude = glm::length(touch0.position - touch1.position);
    difference = currentMagnitude - prevMagnitude;
    // zoomMin is the upper bound here, as a larger orthographic size shows more. Fingers moving
    // from 100 to 120 apart at strength 0.01 lower the target by 0.2, which zooms in.
    zoomTarget = std::clamp(zoomTarget - difference * zoomStrenght, zoomMax, zoomMin);
    return;
  }
  // Without a pinch the target is held inside the limits by a margin: with zoomMax 2, zoomMin 10
  // and a margin of 1, a target of 10 returns to 9 and one of 2 to 3. The view eases back after a
  // pinch to the edge.
  if (zoomTarget >= zoomMin - zoomLimitsSmoothSize)
    zoomTarget = zoomMin - zoomLimitsSmoothSize;
  else if (zoomTarget <= zoomMax + zoomLimitsSmoothSize)
    zoomTarget = zoomMax + zoomLimitsSmoothSize;
  isZooming = false;
  twoTouches = false;
}

void ScrollManager::GoToSnap(glm::vec3 targetPos, float timeToSnap) { StartRoutine(Snap(targetPos, timeToSnap)); }

// The time is ignored; OnLateFrame eases to the value at zoomSmoothSpeed, within the same limits
// as other zooming.
void ScrollManager::GoToZoom(float value, float /*timeToZoom*/) { zoomTarget = value; }

void ScrollManager::StartLevel() {
  if (eng::Camera* cam = camComponent.Get()) cam->orthographicSize = zoomMin;
}

void ScrollManager::EndLevel() {
  if (eng::ClipPlayer* clips = animation.Get()) clips->Play();
}

eng::Routine ScrollManager::Snap(glm::vec3 targetPos, float timeToSnap) {
  eng::Transform& rig = transform();
  const glm::vec3 start = rig.position();
  float elapsed = 0.f;
  // A timeToSnap of 0 or less skips the loop and leaves the rig where it is, which also keeps the
  // division below from meeting a zero.
  while (elapsed < timeToSnap) {
    elapsed += eng::Time::deltaTime();
    // The fraction is held at 1 past the end, so the last step lands on the target.
    const float e = std::min(elapsed / timeToSnap, 1.f);
    const float s = std::clamp(e * e * (3.f - 2.f * e), 0.f, 1.f);
    // Read anew each step from the rig itself, so targetPos.y plays no part and the height stays
    // put unless something else moves the rig.
    const float height = rig.position().y;
    rig.SetPosition(glm::vec3(start.x + (targetPos.x - start.x) * s, start.y + (height - start.y) * s,
                              start.z + (targetPos.z - start.z) * s));
    co_await eng::NextFrame();
  }
}
