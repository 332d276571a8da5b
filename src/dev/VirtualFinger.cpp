// The simulated finger: wishes in, touch events out.
#include "dev/VirtualFinger.h"

#include "platform/input/Input.h"

// Stores the latest wish and turns it into at most one touch event per Feed, so the press, move
// and release of a finger fall into separate calls. Hold and Lift overwrite each other until Feed
// consumes them. A tap is a small state machine with a finger id of its own and goes before both.
void VirtualFinger::Hold(const glm::vec2& press, const glm::vec2& offset) {
  wish_ = Wish::Hold;
  press_ = press;
  offset_ = offset;
}

void VirtualFinger::Lift() { wish_ = Wish::Lift; }

void VirtualFinger::Tap(const glm::vec2& point) {
  if (tapPhase_ != 0) return;
  tapPhase_ = 1;
  tapPoint_ = point;
}

void VirtualFinger::Cancel() {
  if (down_) eng::Input::FeedFinger(id_, eng::TouchPhase::Canceled, at_.x, at_.y);
  // In phase 1 the tap has not been pressed yet, so only phase 2 has a finger to cancel. A
  // cancelled tap is not counted in taps_.
  if (tapPhase_ == 2) eng::Input::FeedFinger(tapId_, eng::TouchPhase::Canceled, tapPoint_.x, tapPoint_.y);
  down_ = false;
  tapPhase_ = 0;
  wish_ = Wish::None;
}

void VirtualFinger::Feed() {
  const Wish wish = wish_;
  // Cleared even while a tap runs, so a hold has to be wished for again afterwards. With no wish,
  // a finger that is down stays down.
  wish_ = Wish::None;
  if (tapPhase_ != 0) {
    if (down_) {
      // The joystick finger comes up before the tap lands.
      eng::Input::FeedFinger(id_, eng::TouchPhase::Ended, at_.x, at_.y);
      down_ = false;
      // The phase stays 1, so a tap made over a held finger takes three calls: release, press,
      // release.
      return;
    }
    if (tapPhase_ == 1) {
      tapId_ = NewId();
      eng::Input::FeedFinger(tapId_, eng::TouchPhase::Began, tapPoint_.x, tapPoint_.y);
      tapPhase_ = 2;
    } else {
      eng::Input::FeedFinger(tapId_, eng::TouchPhase::Ended, tapPoint_.x, tapPoint_.y);
      tapPhase_ = 0;
      ++taps_;
    }
    return;
  }
  if (wish == Wish::Hold) {
    if (!down_) {
      id_ = NewId();
      // The offset waits for the next hold: press (100, 100) with offset (30, 0) begins at (100,
      // 100) and moves to (130, 100) one call later.
      at_ = press_;
      eng::Input::FeedFinger(id_, eng::TouchPhase::Began, at_.x, at_.y);
      down_ = true;
      return;
    }
    const glm::vec2 to = press_ + offset_;
    if (to != at_) {
      at_ = to;
      eng::Input::FeedFinger(id_, eng::TouchPhase::Moved, at_.x, at_.y);
    }
    return;
  }
  if (wish == Wish::Lift && down_) {
    eng::Input::FeedFinger(id_, eng::TouchPhase::Ended, at_.x, at_.y);
    down_ = false;
  }
}
