// The frame loop, written down in one place, and the systems that plug into its steps.
#pragma once

#include <vector>

namespace eng {

class Scene;

// A platform service that takes part in the frame loop (input, physics, audio, render...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput() {}
  virtual void OnPhysicsStep(float /*fixedDelta*/) {}
  virtual void OnAfterFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnRender() {}
  virtual void OnEndFrame() {}
  // The active scene is about to be cleared (reload or quit).
  virtual void OnSceneUnload() {}
};

class Engine {
 public:
  // Systems run in the order they were added. The engine does not own them.
  static void AddSystem(EngineSystem* system);
  static void RemoveSystem(EngineSystem* system);
  static const std::vector<EngineSystem*>& Systems();

  // Runs one frame of `scene`, `rawDelta` seconds after the previous one:
  //   1 input            2 physics steps (fixed 0.02 s, at most 8 per frame)
  //   3 first-frame hooks 4 frame hooks   5 routines, then tweens
  //   6 late-frame hooks  7 render        8 deferred destruction, preferences, analytics
  static void Step(Scene& scene, float rawDelta, bool render = true);

  // Notifies systems, kills every tween and clears the scene.
  static void UnloadScene(Scene& scene);

  static void ResetForTests();
};

}  // namespace eng
