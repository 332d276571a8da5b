// Game time state, advanced by the frame loop.
#include "platform/Time.h"

#include <algorithm>

namespace eng {
namespace {
struct TimeState {
  float delta = 0.f;
  float unscaledDelta = 0.f;
  float scale = 1.f;
  // Totals are doubles so that small frame deltas are not rounded away as the sum grows.
  double time = 0.0;
  double unscaledTime = 0.0;
  uint64_t frames = 0;
  uint64_t physicsSteps = 0;
  bool inPhysics = false;
};
TimeState g_time;
}  // namespace

// The fixed step is returned as it is, without the time scale.
float Time::deltaTime() { return g_time.inPhysics ? kFixedStep : g_time.delta; }
float Time::unscaledDeltaTime() { return g_time.unscaledDelta; }
float Time::timeScale() { return g_time.scale; }
// Negative scales become 0, which stops scaled time. The new scale reaches deltaTime at the next
// BeginFrame, because the current delta is already computed.
void Time::SetTimeScale(float scale) { g_time.scale = std::max(0.f, scale); }
double Time::time() { return g_time.time; }
double Time::unscaledTime() { return g_time.unscaledTime; }
uint64_t Time::frameCount() { return g_time.frames; }
uint64_t Time::physicsStepCount() { return g_time.physicsSteps; }
bool Time::inPhysicsStep() { return g_time.inPhysics; }

// Clamps first and scales second: a raw 0.5 s at scale 2 gives an unscaled delta of 1/3 s and a
// scaled delta of 2/3 s.
void Time::BeginFrame(float raw) {
  const float clamped = std::clamp(raw, 0.f, kMaxFrameDelta);
  g_time.unscaledDelta = clamped;
  g_time.delta = clamped * g_time.scale;
  g_time.time += g_time.delta;
  g_time.unscaledTime += clamped;
  ++g_time.frames;
}

void Time::BeginPhysicsStep() {
  g_time.inPhysics = true;
  ++g_time.physicsSteps;
}
void Time::EndPhysicsStep() { g_time.inPhysics = false; }

void Time::ResetForTests() { g_time = TimeState{}; }

}  // namespace eng
