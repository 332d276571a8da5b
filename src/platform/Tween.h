// Tweens: values driven from a start to an end over time along an easing curve, from a pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Easing.h"
#include "platform/InlineFunction.h"

namespace eng {

class Object;
class Transform;

enum class LoopType : uint8_t {
  Restart,      // every loop runs from the start value to the end value
  Yoyo,         // odd loops run backwards, from the end value to the start value
  Incremental,  // every loop starts where the previous one ended and moves as far again
};

// Callbacks and custom curves keep captures of up to 48 bytes in place (see InlineFunction).
using TweenCallback = InlineFunction<void()>;
// Maps elapsed fraction [0, 1] to interpolation fraction (an authored curve, for instance).
using EaseFunction = InlineFunction<float(float)>;

// A handle to a tween of the pool. Handles are cheap to copy; once the tween has ended
// (completed, killed, or its target destroyed) every handle to it is inert: setters do
// nothing and queries read as "not active". A default handle is inert too.
//
// Setters are meant to be chained right after creation, before the tween's first update;
// SetDelay, SetSpeedBased, SetRelative and SetFrom have no effect once it has started.
class Tween {
 public:
  Tween() = default;

  // Easing curve (default OutQuad; punches default to Linear). Back curves read
  // overshootOrAmplitude as their overshoot, elastic curves as amplitude with `period`.
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.f);
  // A custom easing curve; replaces the Ease.
  Tween& SetEaseFunction(EaseFunction curve);
  // Seconds to wait before the start value is read and the tween begins (>= 0).
  Tween& SetDelay(float seconds);
  // When set, the duration given at creation is a speed in units per second (degrees per
  // second for rotations); the duration is the start-to-end distance divided by it,
  // computed when the tween starts.
  Tween& SetSpeedBased(bool speedBased = true);
  // Plays `count` times in all (-1 = forever, 0 counts as 1). OnComplete fires after the
  // last loop only.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // When set, the tween advances with unscaled time.
  Tween& SetUpdate(bool ignoreTimeScale);
  // When set, the end value is an offset from the start value (rotations: applied after it).
  Tween& SetRelative(bool relative = true);
  // Fixes the start value instead of reading it when the tween starts.
  Tween& SetFrom(float from);
  Tween& SetFrom(const glm::vec2& from);
  Tween& SetFrom(const glm::vec3& from);
  Tween& SetFrom(const glm::vec4& from);
  Tween& SetFrom(const glm::quat& from);
  // The object this tween belongs to: Tweens::KillAll(target) and IsTweening(target) find
  // it, and the tween dies quietly once the target is destroyed. Transform tweens belong
  // to the transform's scene object unless told otherwise.
  Tween& SetTarget(const Object& target);

  // Runs after every update that changed the value (including the last one).
  Tween& OnUpdate(TweenCallback callback);
  // Runs once after the last loop ended, or on Kill(true).
  Tween& OnComplete(TweenCallback callback);
  // Runs when the tween ends in any way other than the quiet death of its target.
  Tween& OnKill(TweenCallback callback);

  // Ends the tween. With `complete`, the value first jumps to its final value (reading the
  // start value now if the tween had not started yet) and OnComplete runs. Then OnKill.
  void Kill(bool complete = false);
  // Goes back to the beginning, delay included: a tween that has started jumps back to its
  // start value (the one read when it first started) and waits its delay again. Calling it
  // from OnComplete keeps the tween alive (a hand-made infinite loop). Also resumes a pause.
  void Restart();
  void Pause();
  void Play();

  // True until the tween has ended.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Seconds played in the current loop, delay excluded.
  float Elapsed() const;
  // Seconds of one loop; for a speed-based tween known once it has started (0 before).
  float Duration() const;

  bool operator==(const Tween& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  bool operator!=(const Tween& o) const { return !(*this == o); }

 private:
  friend class Tweens;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0 never names a live tween
};

// The process-wide tween pool, advanced once per frame after the routines.
//
// Allocation: tweens come from a pool of slots made in chunks of 128; a chunk is added only
// when every slot is in use, so a steady state allocates nothing. Creating a tween, its
// callbacks and getter/setter lambdas stays off the heap as long as each capture fits in
// 48 bytes; a bigger capture is moved to the heap once, when the tween is set up.
//
// Callbacks run inside Update (or inside Kill) and may create, kill or restart any tween,
// their own included. A tween created during Update first advances in the next Update. A
// running callback is never re-entered: Kill(true) from inside OnUpdate completes the tween
// without calling that OnUpdate again.
class Tweens {
 public:
  // Transform tweens. Positions and rotations are world values unless named Local; scale
  // is the local scale. They belong to the transform's scene object.
  static Tween Move(Transform& transform, const glm::vec3& to, float duration);
  static Tween MoveLocal(Transform& transform, const glm::vec3& to, float duration);
  static Tween Scale(Transform& transform, const glm::vec3& to, float duration);
  static Tween Scale(Transform& transform, float to, float duration);
  static Tween Rotate(Transform& transform, const glm::quat& to, float duration);
  static Tween RotateLocal(Transform& transform, const glm::quat& to, float duration);

  // Punches push the local scale (position) toward start + punch and let it swing back and
  // forth around the start with decaying strength, ending exactly on the start value.
  // vibrato: swings per second (at least one outward swing); elasticity in [0, 1]: size of
  // the backward swings past the start, relative to the forward ones (0 = never past it).
  static Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1.f);
  static Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.f);

  // Tweens between a getter and a setter (lambdas or function pointers). The getter is
  // called once, when the tween starts; the setter on every update. Such a tween has no
  // target until SetTarget is called, so it keeps running until it ends; give it the
  // object the getter and setter touch.
  template <class Get, class Set>
  static Tween Float(Get&& getter, Set&& setter, float to, float duration) {
    return Custom(
        glm::vec4(to, 0.f, 0.f, 0.f), duration,
        [g = std::forward<Get>(getter)]() mutable { return glm::vec4(static_cast<float>(g()), 0.f, 0.f, 0.f); },
        [s = std::forward<Set>(setter)](const glm::vec4& v) mutable { s(v.x); });
  }
  template <class Get, class Set>
  static Tween Vector2(Get&& getter, Set&& setter, const glm::vec2& to, float duration) {
    return Custom(
        glm::vec4(to, 0.f, 0.f), duration,
        [g = std::forward<Get>(getter)]() mutable { return glm::vec4(glm::vec2(g()), 0.f, 0.f); },
        [s = std::forward<Set>(setter)](const glm::vec4& v) mutable { s(glm::vec2(v)); });
  }
  template <class Get, class Set>
  static Tween Vector3(Get&& getter, Set&& setter, const glm::vec3& to, float duration) {
    return Custom(
        glm::vec4(to, 0.f), duration,
        [g = std::forward<Get>(getter)]() mutable { return glm::vec4(glm::vec3(g()), 0.f); },
        [s = std::forward<Set>(setter)](const glm::vec4& v) mutable { s(glm::vec3(v)); });
  }
  // Also for colours (r, g, b, a).
  template <class Get, class Set>
  static Tween Vector4(Get&& getter, Set&& setter, const glm::vec4& to, float duration) {
    return Custom(
        to, duration, [g = std::forward<Get>(getter)]() mutable { return glm::vec4(g()); },
        [s = std::forward<Set>(setter)](const glm::vec4& v) mutable { s(v); });
  }

  // Advances every playing tween; called once per frame by the frame loop (or by tests).
  static void Update(float scaledDelta, float unscaledDelta);

  // Kills every tween whose target is `target` (with `complete`, each one first jumps to
  // its end and runs OnComplete). Returns how many were killed.
  static int KillAll(const Object& target, bool complete = false);
  static int KillAll(const Transform& transform, bool complete = false);
  // Kills every tween without completing it (scene unload).
  static void KillEverything();
  static bool IsTweening(const Object& target);
  static bool IsTweening(const Transform& transform);
  // Tweens that have not ended yet, paused and waiting ones included.
  static size_t ActiveCount();
  // Slots in the pool (in use or free).
  static size_t Capacity();
  // Grows the pool to at least `slots` slots now, so that play does not have to.
  static void Reserve(size_t slots);
  // Drops every tween quietly and frees the pool.
  static void ResetForTests();

  using Getter = InlineFunction<glm::vec4()>;
  using Setter = InlineFunction<void(const glm::vec4&)>;

 private:
  static Tween Custom(const glm::vec4& to, float duration, Getter getter, Setter setter);
};

}  // namespace eng
