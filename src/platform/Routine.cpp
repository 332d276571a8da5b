// The routine scheduler and the recycled coroutine frames.
#include "platform/Routine.h"

#include <cstdlib>
#include <new>

#include "platform/Time.h"

namespace eng {
namespace {
// Frames are recycled in size classes of 64 bytes up to 4 KiB; larger ones use the heap.
constexpr size_t kClass = 64;
// Class c holds blocks of c * 64 bytes, and only classes below 64 are pooled, so the largest
// recycled block has 63 * 64 = 4032 bytes.
constexpr size_t kClasses = 64;
struct FreeNode {
  FreeNode* next;
};
FreeNode* g_free[kClasses] = {};

// Rounds up: 200 bytes give (200 + 63) / 64 = class 4, a 256-byte block.
size_t ClassOf(size_t size) { return (size + kClass - 1) / kClass; }
}  // namespace

void* AllocateRoutineFrame(size_t size) {
  const size_t c = ClassOf(size);
  if (c < kClasses) {
    if (FreeNode* n = g_free[c]) {
      g_free[c] = n->next;
      return n;
    }
    // The full class size is allocated because the block may later serve a larger frame of the
    // same class.
    return ::operator new(c * kClass);
  }
  return ::operator new(size);
}

// The size must be the one the frame was allocated with, since it alone picks the class. A pooled
// block stays off the heap, with the list link written into its own first bytes.
void FreeRoutineFrame(void* p, size_t size) {
  const size_t c = ClassOf(size);
  if (c < kClasses) {
    auto* n = static_cast<FreeNode*>(p);
    n->next = g_free[c];
    g_free[c] = n;
    return;
  }
  ::operator delete(p);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  size_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = entries_.size();
    entries_.push_back(Entry{});
  }
  Entry& e = entries_[i];
  e.handle = h;
  e.owner = &owner;
  e.ownerLife = owner.Life();
  e.active = true;
  e.stopRequested = false;
  e.wait = WaitKind::None;
  // Built before Resume: a routine that ends without waiting is freed in there and its generation
  // moves on, so Stop ignores the id returned here.
  const RoutineId id{static_cast<uint32_t>(i), e.generation};
  Resume(i);  // runs up to the first wait
  return id;
}

void RoutineScheduler::Resume(size_t i) {
  Routine::Handle h = entries_[i].handle;
  // While this is set, Free only records the request, since a coroutine may be destroyed only
  // while suspended.
  entries_[i].running = true;
  h.resume();
  // entries_ may have grown while the routine ran.
  Entry& e = entries_[i];
  e.running = false;
  if (e.stopRequested || h.done()) {
    Free(i);
    return;
  }
  // The awaiter left the wait in the promise. Deadlines count from this suspension: 1.5 s begun at
  // time 10 is due at 11.5.
  e.wait = h.promise().wait;
  e.sinceFrame = Time::frameCount();
  e.sincePhysicsStep = Time::physicsStepCount();
  if (e.wait == WaitKind::Seconds)
    e.until = Time::time() + h.promise().seconds;
  else if (e.wait == WaitKind::UnscaledSeconds)
    e.until = Time::unscaledTime() + h.promise().seconds;
}

void RoutineScheduler::Free(size_t i) {
  Entry& e = entries_[i];
  if (e.running) {
    e.stopRequested = true;  // destroyed when its current resume returns
    return;
  }
  if (e.handle) e.handle.destroy();
  e.handle = {};
  e.owner = nullptr;
  e.ownerLife.reset();
  e.active = false;
  e.stopRequested = false;
  ++e.generation;
  if (e.generation == 0) e.generation = 1;
  free_.push_back(i);
}

// Stale ids do nothing: once entry 3 has been freed, its generation goes from 1 to 2 and the id
// {3, 1} no longer matches.
void RoutineScheduler::Stop(RoutineId id) {
  if (!id.IsValid() || id.index >= entries_.size()) return;
  Entry& e = entries_[id.index];
  if (!e.active || e.generation != id.generation) return;
  Free(id.index);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].active && entries_[i].owner == &owner && !entries_[i].stopRequested) Free(i);
}

void RoutineScheduler::StopEverything() {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].active) Free(i);
}

size_t RoutineScheduler::ActiveCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += (e.active && !e.stopRequested) ? 1 : 0;
  return n;
}

void RoutineScheduler::ResumeFrame() {
  const uint64_t frame = Time::frameCount();
  // Entries started during this pass are not visited (their index is past n or they
  // carry this frame's number).
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.active || e.running || e.stopRequested || e.sinceFrame >= frame) continue;
    // The shared token can outlive the component, so it is asked instead of the owner pointer,
    // which is only ever compared.
    if (!e.ownerLife || !e.ownerLife->alive) {
      Free(i);
      continue;
    }
    bool ready = false;
    switch (e.wait) {
      case WaitKind::NextFrame: ready = true; break;
      // The microsecond absorbs rounding in the clock: a deadline of 1.5 is met at 1.4999995.
      case WaitKind::Seconds: ready = Time::time() + 1e-6 >= e.until; break;
      case WaitKind::UnscaledSeconds: ready = Time::unscaledTime() + 1e-6 >= e.until; break;
      default: break;
    }
    if (ready) Resume(i);
  }
}

void RoutineScheduler::ResumePhysicsStep() {
  const uint64_t step = Time::physicsStepCount();
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.active || e.running || e.stopRequested || e.wait != WaitKind::PhysicsStep) continue;
    // A wait recorded at step 7 resumes once the count reads 8, so the count must advance before
    // this pass.
    if (e.sincePhysicsStep >= step) continue;
    if (!e.ownerLife || !e.ownerLife->alive) {
      Free(i);
      continue;
    }
    Resume(i);
  }
}

}  // namespace eng
