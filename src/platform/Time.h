// Game time: scaled and unscaled frame deltas, the fixed physics step and the time scale.
#pragma once

#include <cstdint>

namespace eng {

class Time {
 public:
  // Scaled duration of the current frame (clamped to at most 1/3 s before scaling);
  // inside a physics step it is the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return kFixedStep; }
  static float timeScale();
  static void SetTimeScale(float scale);
  // Seconds of scaled and unscaled time since start.
  static double time();
  static double unscaledTime();
  static uint64_t frameCount();
  static uint64_t physicsStepCount();
  static bool inPhysicsStep();

  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxFrameDelta = 1.0f / 3.0f;
  static constexpr int kMaxPhysicsStepsPerFrame = 8;

  // Frame loop side.
  static void BeginFrame(float rawDeltaSeconds);
  static void BeginPhysicsStep();
  static void EndPhysicsStep();
  static void ResetForTests();
};

}  // namespace eng
