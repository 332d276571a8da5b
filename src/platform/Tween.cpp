// The tween pool: slots, their update, loops, completion and kill.
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace eng {
namespace {

constexpr uint32_t kChunk = 128;
// Slack on time comparisons, so that 30 frames of 1/60 s end a 0.5 s tween on the 30th.
constexpr double kTimeEpsilon = 1e-6;
constexpr float kPi = 3.14159265358979f;

// What a tween reads and writes.
enum class Property : uint8_t { Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation };
// How a value is formed from the start value, the end value and the eased fraction.
enum class Shape : uint8_t { Lerp, Slerp, Punch };
enum class SlotState : uint8_t { Free, Live, Killed };

struct Slot {
  uint32_t generation = 1;
  SlotState state = SlotState::Free;
  Property property = Property::Custom;
  Shape shape = Shape::Lerp;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool started = false;     // start and end values are known
  bool finished = false;    // the last loop reached its end in this update
  bool completing = false;  // inside OnComplete
  bool paused = false;
  bool speedBased = false;
  bool relative = false;
  bool ignoreTimeScale = false;
  bool hasFrom = false;
  int loops = 1;  // -1 = forever
  int loopsDone = 0;
  int halfSwings = 1;  // punches
  int vibrato = 10;
  float elasticity = 1.f;
  float overshoot = kDefaultOvershoot;
  float period = 0.f;
  float durationArg = 0.f;  // seconds, or units per second when speed-based
  float delay = 0.f;
  double delayLeft = 0.0;
  double loopDuration = 0.0;
  double elapsed = 0.0;
  uint32_t restarts = 0;
  glm::vec4 to{0.f};    // as given: absolute or relative end, or the punch vector
  glm::vec4 from{0.f};  // start value of the current loop
  glm::vec4 end{0.f};   // end value of the current loop
  glm::vec4 firstFrom{0.f};
  glm::vec4 firstEnd{0.f};
  Transform* transform = nullptr;
  const Object* target = nullptr;
  std::shared_ptr<LifeToken> targetLife;   // the object the tween belongs to
  std::shared_ptr<LifeToken> subjectLife;  // the object owning the transform written to
  Tweens::Getter get;
  Tweens::Setter set;
  EaseFunction easeFunction;
  TweenCallback onUpdate;
  TweenCallback onComplete;
  TweenCallback onKill;
};

struct Pool {
  std::vector<std::unique_ptr<Slot[]>> chunks;  // slots never move once made
  std::vector<uint32_t> free;                   // indices of free slots, taken from the back
  std::vector<uint32_t> live;                   // live and killed slots, in creation order
  std::vector<uint32_t> dead;                   // scratch of Sweep
  int busy = 0;                                 // depth of Update / Kill calls in progress
  bool needsSweep = false;

  Slot& At(uint32_t i) { return chunks[i / kChunk][i % kChunk]; }
  size_t Capacity() const { return chunks.size() * kChunk; }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 ToVec(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

bool Alive(const Slot& s) {
  return (!s.subjectLife || s.subjectLife->alive) && (!s.targetLife || s.targetLife->alive);
}

void Grow(Pool& p) {
  const uint32_t base = static_cast<uint32_t>(p.Capacity());
  p.chunks.push_back(std::make_unique<Slot[]>(kChunk));
  const size_t cap = p.Capacity();
  p.free.reserve(cap);
  p.live.reserve(cap);
  p.dead.reserve(cap);
  for (uint32_t i = kChunk; i-- > 0;) p.free.push_back(base + i);
}

// The live slot a handle names, or null (stale, unset, or its target is gone).
Slot* Lookup(uint32_t index, uint32_t generation) {
  Pool& p = ThePool();
  if (generation == 0 || index >= p.Capacity()) return nullptr;
  Slot& s = p.At(index);
  if (s.generation != generation || s.state != SlotState::Live || !Alive(s)) return nullptr;
  return &s;
}

// Runs one of a slot's callbacks. The callback is held outside the slot while it runs, so
// that it may replace itself (OnUpdate from inside OnUpdate) without being destroyed mid-call.
void Run(TweenCallback& field) {
  if (!field) return;
  TweenCallback running = std::move(field);
  running();
  if (!field) field = std::move(running);
}

// Ends a slot: every handle to it goes stale at once; its memory (and the captures of its
// callbacks) is released by Sweep, once no Update or Kill is running.
void KillSlot(Slot& s, bool runOnKill) {
  s.state = SlotState::Killed;
  if (++s.generation == 0) s.generation = 1;
  ThePool().needsSweep = true;
  if (runOnKill) Run(s.onKill);
}

void SweepIfIdle() {
  Pool& p = ThePool();
  while (p.busy == 0 && p.needsSweep) {
    p.needsSweep = false;
    ++p.busy;
    size_t kept = 0;
    for (uint32_t i : p.live) {
      if (p.At(i).state == SlotState::Killed)
        p.dead.push_back(i);
      else
        p.live[kept++] = i;
    }
    p.live.resize(kept);
    for (uint32_t i : p.dead) {
      Slot& s = p.At(i);
      const uint32_t generation = s.generation;
      s = Slot();  // destroys the callbacks and their captures
      s.generation = generation;
      p.free.push_back(i);
    }
    p.dead.clear();
    --p.busy;
  }
}

// Keeps Sweep away while callbacks may still be running from a slot.
struct BusyScope {
  BusyScope() { ++ThePool().busy; }
  ~BusyScope() {
    --ThePool().busy;
    SweepIfIdle();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

Slot& Allocate(uint32_t& index) {
  Pool& p = ThePool();
  if (p.free.empty()) Grow(p);
  index = p.free.back();
  p.free.pop_back();
  p.live.push_back(index);
  Slot& s = p.At(index);
  s.state = SlotState::Live;
  return s;
}

glm::vec4 Read(Slot& s) {
  switch (s.property) {
    case Property::Custom: return s.get ? s.get() : glm::vec4(0.f);
    case Property::Position: return glm::vec4(s.transform->position(), 0.f);
    case Property::LocalPosition: return glm::vec4(s.transform->localPosition(), 0.f);
    case Property::LocalScale: return glm::vec4(s.transform->localScale(), 0.f);
    case Property::Rotation: return ToVec(s.transform->rotation());
    case Property::LocalRotation: return ToVec(s.transform->localRotation());
  }
  return glm::vec4(0.f);
}

void Write(Slot& s, const glm::vec4& v) {
  switch (s.property) {
    case Property::Custom:
      if (s.set) s.set(v);
      return;
    case Property::Position: s.transform->SetPosition(glm::vec3(v)); return;
    case Property::LocalPosition: s.transform->SetLocalPosition(glm::vec3(v)); return;
    case Property::LocalScale: s.transform->SetLocalScale(glm::vec3(v)); return;
    case Property::Rotation: s.transform->SetRotation(ToQuat(v)); return;
    case Property::LocalRotation: s.transform->SetLocalRotation(ToQuat(v)); return;
  }
}

// Angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.f * std::acos(d));
}

// The punch offset (as a fraction of the punch vector) at eased fraction t: half-swings
// of a sine whose amplitude falls linearly to 0; backward swings scaled by elasticity.
float PunchOffset(float t, int halfSwings, float elasticity) {
  if (!(t > 0.f) || t >= 1.f) return 0.f;
  const float x = t * static_cast<float>(halfSwings);
  const int i = std::min(static_cast<int>(x), halfSwings - 1);
  float amplitude = static_cast<float>(halfSwings - i) / static_cast<float>(halfSwings);
  if (i % 2 == 1) amplitude *= -elasticity;
  return amplitude * std::sin(kPi * (x - static_cast<float>(i)));
}

// Moves an incremental tween on by n loops.
void Shift(Slot& s, int n) {
  if (s.loopType != LoopType::Incremental || n <= 0) return;
  if (s.shape == Shape::Lerp) {
    const glm::vec4 d = (s.end - s.from) * static_cast<float>(n);
    s.from += d;
    s.end += d;
  } else if (s.shape == Shape::Slerp) {
    const glm::quat step = ToQuat(s.end) * glm::inverse(ToQuat(s.from));
    for (int k = 0; k < n; ++k) {
      s.from = s.end;
      s.end = ToVec(glm::normalize(step * ToQuat(s.end)));
    }
  }
}

// Reads the start value and settles the end value and the duration.
void Start(Slot& s) {
  s.started = true;
  if (!s.hasFrom) s.from = Read(s);
  switch (s.shape) {
    case Shape::Lerp: s.end = s.relative ? s.from + s.to : s.to; break;
    case Shape::Slerp:
      s.end = s.relative ? ToVec(glm::normalize(ToQuat(s.from) * ToQuat(s.to))) : s.to;
      break;
    case Shape::Punch: s.end = s.to; break;
  }
  double duration = std::max(0.f, s.durationArg);
  if (s.speedBased) {
    float distance;
    if (s.shape == Shape::Slerp)
      distance = AngleBetween(ToQuat(s.from), ToQuat(s.end));
    else if (s.shape == Shape::Punch)
      distance = glm::length(s.end);
    else
      distance = glm::length(s.end - s.from);
    duration = s.durationArg > 0.f ? static_cast<double>(distance) / s.durationArg : 0.0;
  }
  s.loopDuration = duration;
  s.halfSwings = std::max(1, static_cast<int>(std::lround(2.0 * s.vibrato * duration)));
  s.firstFrom = s.from;
  s.firstEnd = s.end;
}

glm::vec4 ValueNow(Slot& s) {
  float f = 1.f;
  if (!s.finished && s.loopDuration > 0.0) f = static_cast<float>(std::min(1.0, s.elapsed / s.loopDuration));
  if (s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1) f = 1.f - f;
  const float e = s.easeFunction ? s.easeFunction(f) : Evaluate(s.ease, f, s.overshoot, s.period);
  switch (s.shape) {
    case Shape::Lerp: return s.from * (1.f - e) + s.end * e;
    case Shape::Slerp:
      if (e == 0.f) return s.from;
      if (e == 1.f) return s.end;
      return ToVec(glm::slerp(ToQuat(s.from), ToQuat(s.end), e));
    case Shape::Punch: return s.from + s.end * PunchOffset(e, s.halfSwings, s.elasticity);
  }
  return s.end;
}

// Adds dt seconds of play: crosses loop ends, and marks the tween finished at the end of
// its last loop.
void Advance(Slot& s, double dt) {
  s.elapsed += dt;
  const double d = s.loopDuration;
  if (s.elapsed + kTimeEpsilon < d) return;
  int whole = 1;
  if (d > 0.0) whole = static_cast<int>(std::clamp(std::floor((s.elapsed + kTimeEpsilon) / d), 1.0, 1e9));
  if (s.loops >= 0) {
    const int startable = std::max(0, s.loops - 1 - s.loopsDone);
    if (whole > startable) {
      Shift(s, startable);
      s.loopsDone += startable;
      s.elapsed = d;
      s.finished = true;
      return;
    }
  }
  Shift(s, whole);
  // Forever-looping tweens keep only the parity, which is all a yoyo needs.
  s.loopsDone = s.loops >= 0 ? s.loopsDone + whole : (s.loopsDone + whole % 2) % 2;
  s.elapsed = std::max(0.0, s.elapsed - whole * d);
}

// OnComplete, then the end of the tween unless the callback restarted or killed it.
void Finish(Slot& s) {
  const uint32_t generation = s.generation;
  const uint32_t restarts = s.restarts;
  s.completing = true;
  Run(s.onComplete);
  if (s.generation != generation) return;
  s.completing = false;
  if (s.restarts != restarts) return;
  KillSlot(s, true);
}

// Writes the current value and runs OnUpdate; false when a callback ended the tween.
bool Apply(Slot& s) {
  const uint32_t generation = s.generation;
  Write(s, ValueNow(s));
  if (s.generation != generation) return false;
  Run(s.onUpdate);
  return s.generation == generation;
}

void Step(Slot& s, double dt) {
  if (s.delayLeft > 0.0) {
    s.delayLeft -= dt;
    if (s.delayLeft > kTimeEpsilon) return;
    dt = std::max(0.0, -s.delayLeft);
    s.delayLeft = 0.0;
  }
  const uint32_t generation = s.generation;
  if (!s.started) {
    Start(s);
    if (s.generation != generation) return;
  }
  Advance(s, dt);
  const uint32_t restarts = s.restarts;
  if (!Apply(s) || s.restarts != restarts) return;
  if (s.finished) Finish(s);
}

// Kill(complete = true): jump to the final value, OnUpdate, OnComplete, then end.
void Complete(Slot& s) {
  const uint32_t generation = s.generation;
  s.completing = true;  // a Kill(true) from the callbacks below only ends the tween
  if (!s.started) {
    s.delayLeft = 0.0;
    Start(s);
    if (s.generation != generation) return;
  }
  if (s.loops >= 0) {
    const int remaining = std::max(0, s.loops - 1 - s.loopsDone);
    Shift(s, remaining);
    s.loopsDone += remaining;
  }
  s.elapsed = s.loopDuration;
  s.finished = true;
  if (!Apply(s)) return;
  Run(s.onComplete);
  if (s.generation != generation) return;
  KillSlot(s, true);
}

void KillOrComplete(Slot& s, bool complete) {
  if (complete && !s.completing)
    Complete(s);
  else
    KillSlot(s, true);
}

}  // namespace

// ---- Tween handle -------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (Slot* s = Lookup(index_, generation_)) {
    s->ease = ease;
    s->overshoot = overshootOrAmplitude;
    s->period = period;
    s->easeFunction.Reset();
  }
  return *this;
}

Tween& Tween::SetEaseFunction(EaseFunction curve) {
  if (Slot* s = Lookup(index_, generation_)) s->easeFunction = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (Slot* s = Lookup(index_, generation_)) {
    s->delay = std::max(0.f, seconds);
    if (!s->started) s->delayLeft = s->delay;
  }
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  if (Slot* s = Lookup(index_, generation_); s && !s->started) s->speedBased = speedBased;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (Slot* s = Lookup(index_, generation_)) {
    s->loops = count < 0 ? -1 : std::max(1, count);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (Slot* s = Lookup(index_, generation_)) s->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (Slot* s = Lookup(index_, generation_); s && !s->started) s->relative = relative;
  return *this;
}

Tween& Tween::SetFrom(float from) { return SetFrom(glm::vec4(from, 0.f, 0.f, 0.f)); }
Tween& Tween::SetFrom(const glm::vec2& from) { return SetFrom(glm::vec4(from, 0.f, 0.f)); }
Tween& Tween::SetFrom(const glm::vec3& from) { return SetFrom(glm::vec4(from, 0.f)); }
Tween& Tween::SetFrom(const glm::quat& from) { return SetFrom(ToVec(from)); }
Tween& Tween::SetFrom(const glm::vec4& from) {
  if (Slot* s = Lookup(index_, generation_); s && !s->started) {
    s->from = from;
    s->hasFrom = true;
  }
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (Slot* s = Lookup(index_, generation_)) {
    s->target = &target;
    s->targetLife = target.Life();
  }
  return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
  if (Slot* s = Lookup(index_, generation_)) s->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  if (Slot* s = Lookup(index_, generation_)) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
  if (Slot* s = Lookup(index_, generation_)) s->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  BusyScope busy;
  if (Slot* s = Lookup(index_, generation_)) KillOrComplete(*s, complete);
}

void Tween::Restart() {
  Slot* s = Lookup(index_, generation_);
  if (!s) return;
  BusyScope busy;
  ++s->restarts;
  s->paused = false;
  s->finished = false;
  s->elapsed = 0.0;
  s->loopsDone = 0;
  s->delayLeft = s->delay;
  if (s->started) {
    s->from = s->firstFrom;
    s->end = s->firstEnd;
    Write(*s, s->from);
  }
}

void Tween::Pause() {
  if (Slot* s = Lookup(index_, generation_)) s->paused = true;
}

void Tween::Play() {
  if (Slot* s = Lookup(index_, generation_)) s->paused = false;
}

bool Tween::IsActive() const { return Lookup(index_, generation_) != nullptr; }

bool Tween::IsPlaying() const {
  const Slot* s = Lookup(index_, generation_);
  return s && !s->paused;
}

float Tween::Elapsed() const {
  const Slot* s = Lookup(index_, generation_);
  return s ? static_cast<float>(s->elapsed) : 0.f;
}

float Tween::Duration() const {
  const Slot* s = Lookup(index_, generation_);
  if (!s) return 0.f;
  if (s->started) return static_cast<float>(s->loopDuration);
  return s->speedBased ? 0.f : std::max(0.f, s->durationArg);
}

// ---- Factories ----------------------------------------------------------------------------

namespace {
// A live slot that tweens a transform and belongs to its scene object.
uint32_t TransformSlot(Transform& t, Property property, Shape shape, const glm::vec4& to, float duration) {
  uint32_t index = 0;
  Slot& s = Allocate(index);
  s.property = property;
  s.shape = shape;
  s.to = to;
  s.durationArg = duration;
  s.transform = &t;
  s.target = &t.gameObject();
  s.targetLife = t.Life();
  s.subjectLife = t.Life();
  return index;
}

uint32_t PunchSlot(Transform& t, Property property, const glm::vec3& punch, float duration, int vibrato,
                   float elasticity) {
  const uint32_t index = TransformSlot(t, property, Shape::Punch, glm::vec4(punch, 0.f), duration);
  Slot& s = ThePool().At(index);
  s.ease = Ease::Linear;
  s.vibrato = std::max(0, vibrato);
  s.elasticity = std::clamp(elasticity, 0.f, 1.f);
  return index;
}

uint32_t GenerationOf(uint32_t index) { return ThePool().At(index).generation; }
}  // namespace

Tween Tweens::Move(Transform& t, const glm::vec3& to, float d) {
  const uint32_t i = TransformSlot(t, Property::Position, Shape::Lerp, glm::vec4(to, 0.f), d);
  return Tween(i, GenerationOf(i));
}
Tween Tweens::MoveLocal(Transform& t, const glm::vec3& to, float d) {
  const uint32_t i = TransformSlot(t, Property::LocalPosition, Shape::Lerp, glm::vec4(to, 0.f), d);
  return Tween(i, GenerationOf(i));
}
Tween Tweens::Scale(Transform& t, const glm::vec3& to, float d) {
  const uint32_t i = TransformSlot(t, Property::LocalScale, Shape::Lerp, glm::vec4(to, 0.f), d);
  return Tween(i, GenerationOf(i));
}
Tween Tweens::Scale(Transform& t, float to, float d) { return Scale(t, glm::vec3(to), d); }
Tween Tweens::Rotate(Transform& t, const glm::quat& to, float d) {
  const uint32_t i = TransformSlot(t, Property::Rotation, Shape::Slerp, ToVec(to), d);
  return Tween(i, GenerationOf(i));
}
Tween Tweens::RotateLocal(Transform& t, const glm::quat& to, float d) {
  const uint32_t i = TransformSlot(t, Property::LocalRotation, Shape::Slerp, ToVec(to), d);
  return Tween(i, GenerationOf(i));
}

Tween Tweens::PunchScale(Transform& t, const glm::vec3& punch, float d, int vibrato, float elasticity) {
  const uint32_t i = PunchSlot(t, Property::LocalScale, punch, d, vibrato, elasticity);
  return Tween(i, GenerationOf(i));
}
Tween Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float d, int vibrato, float elasticity) {
  const uint32_t i = PunchSlot(t, Property::LocalPosition, punch, d, vibrato, elasticity);
  return Tween(i, GenerationOf(i));
}

Tween Tweens::Custom(const glm::vec4& to, float duration, Getter getter, Setter setter) {
  uint32_t index = 0;
  Slot& s = Allocate(index);
  s.property = Property::Custom;
  s.shape = Shape::Lerp;
  s.to = to;
  s.durationArg = duration;
  s.get = std::move(getter);
  s.set = std::move(setter);
  return Tween(index, s.generation);
}

// ---- Pool ---------------------------------------------------------------------------------

void Tweens::Update(float scaledDelta, float unscaledDelta) {
  Pool& p = ThePool();
  BusyScope busy;
  // Tweens created by callbacks are appended and wait for the next update.
  const size_t n = p.live.size();
  for (size_t k = 0; k < n; ++k) {
    Slot& s = p.At(p.live[k]);
    if (s.state != SlotState::Live) continue;
    if (!Alive(s)) {
      KillSlot(s, false);
      continue;
    }
    if (s.paused) continue;
    const float dt = s.ignoreTimeScale ? unscaledDelta : scaledDelta;
    Step(s, std::max(0.0, static_cast<double>(dt)));
  }
}


int Tweens::KillAll(const Object& target, bool complete) {
  Pool& p = ThePool();
  BusyScope busy;
  int count = 0;
  const size_t n = p.live.size();
  for (size_t k = 0; k < n; ++k) {
    Slot& s = p.At(p.live[k]);
    if (s.state != SlotState::Live || s.target != &target || !Alive(s)) continue;
    KillOrComplete(s, complete);
    ++count;
  }
  return count;
}

int Tweens::KillAll(const Transform& t, bool complete) { return KillAll(t.gameObject(), complete); }

void Tweens::KillEverything() {
  Pool& p = ThePool();
  BusyScope busy;
  for (uint32_t i : p.live)
    if (p.At(i).state == SlotState::Live) KillSlot(p.At(i), false);
}

bool Tweens::IsTweening(const Object& target) {
  Pool& p = ThePool();
  for (uint32_t i : p.live) {
    const Slot& s = p.At(i);
    if (s.state == SlotState::Live && s.target == &target && Alive(s)) return true;
  }
  return false;
}

bool Tweens::IsTweening(const Transform& t) { return IsTweening(t.gameObject()); }

size_t Tweens::ActiveCount() {
  Pool& p = ThePool();
  size_t count = 0;
  for (uint32_t i : p.live) {
    const Slot& s = p.At(i);
    if (s.state == SlotState::Live && Alive(s)) ++count;
  }
  return count;
}

size_t Tweens::Capacity() { return ThePool().Capacity(); }

void Tweens::Reserve(size_t slots) {
  Pool& p = ThePool();
  while (p.Capacity() < slots) Grow(p);
}

void Tweens::ResetForTests() { ThePool() = Pool(); }

}  // namespace eng
