// One simulated finger on the touch screen, fed to the input layer like a real one.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

// Each frame the owner says what the finger should do (Hold, Lift or Tap) and Feed, called
// in the input step after Input::BeginFrame and before the UI event system, turns that wish
// into finger events: a press where a hold starts, moves while it is held, a release when
// it lifts. A tap lifts a held finger first, then presses and releases on the point over
// the next frames; while a tap is under way other wishes are ignored. Every press uses a
// new finger id. Positions are screen pixels, (0, 0) at the bottom-left.
class VirtualFinger {
 public:
  // Keeps the finger down: pressed at `press` if it is up, then moved to `press + offset`.
  void Hold(const glm::vec2& press, const glm::vec2& offset);
  // Lifts the finger if it is down.
  void Lift();
  // Taps `point` (ignored while another tap is under way).
  void Tap(const glm::vec2& point);

  // Feeds this frame's events for the wish made since the last Feed.
  void Feed();
  // Releases a finger still down at once (the scene goes away).
  void Cancel();

  bool isDown() const { return down_; }
  bool isTapping() const { return tapPhase_ != 0; }
  int taps() const { return taps_; }

 private:
  enum class Wish { None, Hold, Lift };

  int64_t NewId() { return nextId_++; }

  Wish wish_ = Wish::None;
  glm::vec2 press_{0.f};
  glm::vec2 offset_{0.f};
  bool down_ = false;       // a held (joystick) finger is on the screen
  int64_t id_ = 0;
  glm::vec2 at_{0.f};       // where the held finger is
  int tapPhase_ = 0;        // 0 none, 1 press next, 2 release next
  int64_t tapId_ = 0;
  glm::vec2 tapPoint_{0.f};
  int taps_ = 0;
  int64_t nextId_ = 9100;
};
