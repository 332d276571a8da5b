// The game's button: reports press, release and click apart, swells on press and pulses at rest.
#include "flow/ButtonHolding.h"

#include <glm/geometric.hpp>

#include "flow/ButtonScrollRelay.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/audio/Audio.h"

// Turns pointer notifications into press, release and click events and drives one scale tween
// through the idle, pressed and returning phases. Down and Up are the two transitions, guarded by
// alreadyDown, and each phase kills the tween of the one before. On a scroll view, Down also
// starts a per-frame watch that ends the hold once the finger has moved too far. The image's
// raycastTarget is switched by the scroll handover and by the block after a release, with blocks_
// and imageTaken_ recording who still needs it off.
void ButtonHolding::Describe(eng::TypeBuilder<ButtonHolding>& b) {
  using B = ButtonHolding;
  b.Field("data", &B::data)
      .Field("onDownEvent", &B::onDownEvent)
      .Field("onUpEvent", &B::onUpEvent)
      .Field("onClickEvent", &B::onClickEvent)
      .Field("overrideAnimTarget", &B::overrideAnimTarget)
      .Field("animTarget", &B::animTarget)
      .Field("onScrollRect", &B::onScrollRect)
      .Field("blockRaycastingAfterClick", &B::blockRaycastingAfterClick)
      .Field("blockingDelay", &B::blockingDelay)
      .Op("Down", &B::Down)
      .Op("Up", &B::Up)
      .Op("StartLoopingAnim", &B::StartLoopingAnim);
}

void ButtonHolding::OnCreate() {
  t = &transform();
  image = gameObject().GetComponent<eng::Image>();
  target = overrideAnimTarget && animTarget ? animTarget.Get() : &transform();
  // Every end scale is computed from this one reading and not from the current scale, so
  // interrupted animations do not add up.
  initialScale = target->localScale();
  if (onScrollRect) {
    ButtonScrollRelay* relay = gameObject().GetComponent<ButtonScrollRelay>();
    if (!relay) relay = gameObject().AddComponent<ButtonScrollRelay>();
    relay->button = this;
  }
}

void ButtonHolding::OnEnable() { StartLoopingAnim(); }

void ButtonHolding::OnDisable() {
  if (data) {
    currentTween.Kill();
    if (eng::Transform* tr = target.Get()) tr->SetLocalScale(initialScale);
  }
  alreadyDown = false;
  // The watches and blocks end with the button; it catches the pointer again when it is back.
  StopAllRoutines();
  // The stopped routines never reach their decrement, so the count is cleared by hand. A leftover
  // 1 would make the next block go from 1 to 2 and back to 1, and its test for 0 would fail.
  blocks_ = 0;
  handedToScroll_ = false;
  if (imageTaken_) SetImageCatches(true);
}

void ButtonHolding::SetImageCatches(bool catches) {
  // Records that the button itself switched the image off, so that OnDisable does not switch on an
  // image that was turned off elsewhere.
  imageTaken_ = !catches;
  if (eng::Image* i = image.Get()) i->raycastTarget = catches;
}

void ButtonHolding::TrackPointer(const eng::PointerEventData& eventData) {
  // Positions of other fingers are ignored; a second touch far away would otherwise look like a
  // long drag of this press.
  if (eventData.pointerId == pointerId_) pointer_ = eventData.position;
}

void ButtonHolding::StartLoopingAnim() {
  const ButtonAnimations* settings = data.Get();
  eng::Transform* tr = target.Get();
  if (!settings || !tr) return;
  currentTween.Kill();
  const float strength = settings->animStrength;
  eng::Ref<ButtonAnimations> curve = data;
  // With a rest scale of 1 and a strength of 1.1 the pulse runs between about 0.909 and 1.1. A
  // quarter of the way through the default curve gives 0.5, a scale of about 1.005. If the asset
  // is gone, the fraction passes through unchanged.
  currentTween = eng::Tweens::Scale(*tr, initialScale * strength, settings->duration)
                     .SetFrom(initialScale / strength)
                     .SetEaseFunction([curve](float u) { return curve ? curve->loopCurve.Evaluate(u) : u; })
                     .SetDelay(settings->interval);
  // The handle is captured by value, so the restart reaches this pulse and not whichever tween
  // currentTween holds by then.
  eng::Tween pulse = currentTween;
  currentTween.OnComplete([pulse]() mutable { pulse.Restart(); });
}

void ButtonHolding::OnPointerDown(eng::PointerEventData& eventData) {
  pointerId_ = eventData.pointerId;
  pointer_ = eventData.position;
  // A new press starts clean; a flag left from an earlier scroll would make OnPointerClick drop
  // this press's click.
  handedToScroll_ = false;
  Down();
}

void ButtonHolding::Down() {
  onDownEvent.Invoke();
  if (onScrollRect) {
    SetImageCatches(true);
    startTouchPos = glm::vec3(pointer_, 0.f);
    dragTouchPos = startTouchPos;
    StartRoutine(DragUpdate());
  }
  // A repeated press during a hold has already raised onDownEvent above, but it does not restart
  // the press animation.
  if (alreadyDown) return;
  const ButtonAnimations* settings = data.Get();
  eng::Transform* tr = target.Get();
  if (settings && settings->inputAnim && tr) {
    currentTween.Kill();
    const glm::vec3 pressed = settings->scaleWay == ScaleWay::Increase ? initialScale * settings->animStrength
                                                                       : initialScale / settings->animStrength;
    currentTween = eng::Tweens::Scale(*tr, pressed, settings->downAnimDuration).SetEase(settings->downEaseType);
  }
  alreadyDown = true;
}

void ButtonHolding::OnPointerUp(eng::PointerEventData& eventData) {
  TrackPointer(eventData);
  // The finger that gave its press to the scroll view is up: the button may be pressed again.
  if (handedToScroll_ && blocks_ == 0) SetImageCatches(true);
  // If the pointer left the button first, OnPointerExit has already ended the hold, and this test
  // keeps onUpEvent from running twice.
  if (alreadyDown) Up();
}

void ButtonHolding::OnPointerExit(eng::PointerEventData& /*eventData*/) {
  if (alreadyDown) Up();
}

void ButtonHolding::OnPointerClick(eng::PointerEventData& /*eventData*/) {
  if (handedToScroll_) return;  // that press became a scroll
  eng::Audio::Play(eng::SoundId::ButtonTap);
  onClickEvent.Invoke();
}

void ButtonHolding::Up() {
  onUpEvent.Invoke();
  if (blockRaycastingAfterClick) StartRoutine(BlockRaycastingAfterClick());
  const ButtonAnimations* settings = data.Get();
  eng::Transform* tr = target.Get();
  if (settings && settings->inputAnim && tr) {
    currentTween.Kill();
    // The tween's completion may come after the button is gone, so it holds a Ref and tests it
    // before use.
    eng::Ref<ButtonHolding> self = this;
    currentTween = eng::Tweens::Scale(*tr, initialScale, settings->upAnimDuration)
                       .SetEase(settings->upEaseType)
                       .OnComplete([self] {
                         if (self) self->StartLoopingAnim();
                       });
  }
  alreadyDown = false;
}

// Blocks can overlap because Up can also be called directly. With a delay of 1 second and releases
// at 0 and 0.4 seconds, the count reaches 2, the block ending at 1 second leaves 1, and the one
// ending at 1.4 seconds gives the image back.
eng::Routine ButtonHolding::BlockRaycastingAfterClick() {
  ++blocks_;
  SetImageCatches(false);
  co_await eng::WaitSeconds(blockingDelay);
  if (--blocks_ == 0) SetImageCatches(true);
}

eng::Routine ButtonHolding::DragUpdate() {
  // Down sets alreadyDown only after starting this routine, so testing it before the first wait
  // could end the watch at once.
  co_await eng::NextFrame();
  while (alreadyDown) {
    dragTouchPos = glm::vec3(pointer_, 0.f);
    // The limit itself still counts as a press: a move of (30, 40) is exactly 50 pixels and holds,
    // while (30, 41) is about 50.8 and hands over.
    if (glm::distance(glm::vec2(dragTouchPos), glm::vec2(startTouchPos)) > kDragReleaseDistance) {
      SetImageCatches(false);
      // The flag outlives the release: OnPointerClick reads it to drop the click, and OnPointerUp
      // reads it to let the image catch the pointer again.
      handedToScroll_ = true;
      Up();
      co_return;
    }
    co_await eng::NextFrame();
  }
}
