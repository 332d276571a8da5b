// The game's button: reports press, release and click apart, swells on press and pulses at rest.
#pragma once

#include <glm/glm.hpp>

#include "flow/ButtonAnimations.h"
#include "platform/AuthoredEvent.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/ui/UiEventHandlers.h"

// Idle (pulsing while `data` is set) -> held (press animation, alreadyDown) -> released
// (return animation, then the pulse again) -> idle. The pointer leaving the button while
// held counts as a release. Without `data` the button reports but never changes its scale.
//
// On a scroll view (onScrollRect) the button takes the drags of its presses through a
// ButtonScrollRelay it adds to its object, hands every drag on to the scroll view above it,
// and gives way once the finger has moved more than kDragReleaseDistance pixels from the
// press: its image stops catching the pointer, the button is released (no click follows)
// and the scroll view keeps the drag. The image catches the pointer again when that finger
// comes up, so the button can be pressed again afterwards.
//
// Every click plays the tap sound, just before onClickEvent runs.
//
// With blockRaycastingAfterClick every release is followed by blockingDelay seconds during
// which the image does not catch the pointer. Disabling the button ends the hold without a
// release event, resets its scale and lets the image catch the pointer again.
class ButtonHolding : public eng::Component,
                      public eng::IPointerDownHandler,
                      public eng::IPointerUpHandler,
                      public eng::IPointerExitHandler,
                      public eng::IPointerClickHandler {
 public:
  static void Describe(eng::TypeBuilder<ButtonHolding>& b);

  // Screen pixels the finger may move from the press before a scroll view takes over.
  static constexpr float kDragReleaseDistance = 50.f;

  eng::Ref<ButtonAnimations> data;   // without it the button does not animate
  eng::AuthoredEvent<> onDownEvent;  // every press
  eng::AuthoredEvent<> onUpEvent;    // release (or the pointer leaving while held)
  eng::AuthoredEvent<> onClickEvent;  // press and release on the button, after the release
  bool overrideAnimTarget = false;   // animate animTarget instead of the button
  eng::Ref<eng::Transform> animTarget;
  bool onScrollRect = false;         // the button sits inside a scroll view
  bool blockRaycastingAfterClick = false;
  float blockingDelay = 1.f;         // seconds of game time
  eng::Ref<eng::Transform> t;        // own transform, found on creation
  eng::Ref<eng::Image> image;        // the graphic that catches the pointer, found on creation
  bool alreadyDown = false;          // the button is held
  glm::vec3 startTouchPos{0.f};      // pointer at the press, screen pixels
  glm::vec3 dragTouchPos{0.f};       // pointer as the drag watch last saw it
  eng::Tween currentTween;           // the running scale tween
  eng::Ref<eng::Transform> target;   // what is animated
  glm::vec3 initialScale{1.f};       // rest scale of target

  void Down();
  void Up();
  // The idle pulse: from rest / animStrength to rest x animStrength along loopCurve, after
  // `interval` seconds, repeated forever. Needs `data`.
  void StartLoopingAnim();
  // Where the pointer of this button's press is now (pressed, dragged or released there).
  void TrackPointer(const eng::PointerEventData& eventData);

  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;
  void OnPointerExit(eng::PointerEventData& eventData) override;
  void OnPointerClick(eng::PointerEventData& eventData) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine BlockRaycastingAfterClick();
  // Once per frame while held: releases the button when the pointer is more than
  // kDragReleaseDistance from the press.
  eng::Routine DragUpdate();
  void SetImageCatches(bool catches);

  glm::vec2 pointer_{0.f};     // last position of the tracked pointer
  int pointerId_ = 0;          // the pointer of the latest press
  bool handedToScroll_ = false;  // the current press was given to the scroll view
  int blocks_ = 0;             // running after-release blocks
  bool imageTaken_ = false;    // this button took the image out of pointer hits
};
