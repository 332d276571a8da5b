// Timed routines: C++20 coroutines owned by a component, resumed by the frame loop.
// This is the only header of the project that uses the coroutine library (platform/Coroutine.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Coroutine.h"

namespace eng {

enum class WaitKind : uint8_t { None, Seconds, UnscaledSeconds, NextFrame, PhysicsStep };

// Recycles coroutine frames so that starting routines during play does not reach the heap
// once the pool has warmed up.
void* AllocateRoutineFrame(size_t size);
void FreeRoutineFrame(void* p, size_t size);

// The return type of a timed routine: `Routine Blink() { co_await WaitSeconds(1); ... }`.
// A Routine does nothing until handed to Component::StartRoutine.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0.0;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    static void* operator new(size_t size) { return AllocateRoutineFrame(size); }
    static void operator delete(void* p, size_t size) { FreeRoutineFrame(p, size); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes once `seconds` of scaled game time have passed (never in the same frame).
inline detail::WaitAwaiter WaitSeconds(double seconds) { return {WaitKind::Seconds, seconds}; }
// Resumes once `seconds` of unscaled time have passed (never in the same frame).
inline detail::WaitAwaiter WaitUnscaledSeconds(double seconds) { return {WaitKind::UnscaledSeconds, seconds}; }
// Resumes in the next frame, after that frame's frame hooks.
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0}; }
// Resumes after the next physics step.
inline detail::WaitAwaiter NextPhysicsStep() { return {WaitKind::PhysicsStep, 0.0}; }

// Runs the routines of one scene. Entries are reused; ids carry a generation.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  void StopEverything();
  // Resumes routines waiting for the frame or for time (loop step after frame hooks).
  void ResumeFrame();
  // Resumes routines waiting for the physics step that just ran.
  void ResumePhysicsStep();
  size_t ActiveCount() const;

 private:
  struct Entry {
    Routine::Handle handle;
    const Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    uint32_t generation = 1;
    bool active = false;
    bool running = false;
    bool stopRequested = false;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    uint64_t sinceFrame = 0;
    uint64_t sincePhysicsStep = 0;
  };
  // Resumes entry i and records its next wait; frees it when it finished or was stopped.
  void Resume(size_t i);
  void Free(size_t i);

  std::vector<Entry> entries_;
  std::vector<size_t> free_;
};

}  // namespace eng
