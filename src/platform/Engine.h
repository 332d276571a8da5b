// The frame loop, written down in one place, and the systems that plug into its phases.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class Scene;

// The phases of one frame, in the order Engine::Step runs them.
enum class FramePhase : uint8_t {
  Idle,         // between frames
  Input,        // systems' OnInput
  FixedUpdate,  // each physics step: components' OnPhysicsStep, systems' OnPhysicsStep, then
                // routines waiting for the step (fixed 0.02 s, at most 8 per frame)
  Update,       // OnStart of new components, OnFrame, systems' OnAfterFrame, routines waiting
                // for the frame or for seconds, then tweens
  Interpolate,  // systems' OnInterpolate: poses between the last two physics steps are shown
  Late,         // OnLateFrame, then systems' OnLateFrame (cameras)
  Render,       // systems' OnRender (skipped headless), then OnPresented
  EndFrame,     // deferred destruction, preference flush (throttled), analytics flush, then
                // systems' OnEndFrame
};

// Where a system stands among the others within every phase: lower first, and systems of one
// order in the order they were added. Named after what each place is for.
enum class SystemOrder : uint8_t {
  Display,       // the window and renderer: reads the drawable size before any input, draws
                 // the scene before any overlay
  InputDevices,  // fills the frame's input from devices and input scripts
  InputPlayers,  // players that add to the frame's input: the built-in player, test fingers
  InputEvents,   // turns the frame's input into UI events
  Simulation,    // physics and navigation
  Game,          // anything else (the default)
  Cameras,       // drives the main camera from the virtual cameras, after the late-frame hooks
  Tools,         // development tools, drawn over the frame
};

// A platform service that takes part in the frame loop (input, physics, audio, render...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual SystemOrder order() const { return SystemOrder::Game; }
  virtual void OnInput() {}
  virtual void OnPhysicsStep(float /*fixedDelta*/) {}
  virtual void OnAfterFrame() {}
  // `stepFraction` (0..1) is the part of a physics step that the accumulated frame time holds
  // beyond the steps already run.
  virtual void OnInterpolate(float /*stepFraction*/) {}
  virtual void OnLateFrame() {}
  virtual void OnRender() {}
  // The frame has been drawn (or not, headless): what was shown for it may be put away.
  virtual void OnPresented() {}
  virtual void OnEndFrame() {}
  // The active scene is about to be cleared (reload or quit).
  virtual void OnSceneUnload() {}
};

class Engine {
 public:
  // Systems run by their order(), then in the order they were added. The engine does not own
  // them; adding one twice keeps the first place.
  static void AddSystem(EngineSystem* system);
  static void RemoveSystem(EngineSystem* system);
  static const std::vector<EngineSystem*>& Systems();

  // Runs one frame of `scene`, `rawDelta` seconds after the previous one, phase by phase (see
  // FramePhase); `render` false skips the systems' drawing.
  static void Step(Scene& scene, float rawDelta, bool render = true);
  // The phase the frame loop is in (Idle outside Step).
  static FramePhase Phase();

  // Notifies systems, kills every tween and clears the scene.
  static void UnloadScene(Scene& scene);

  // No systems, an empty physics accumulator, Idle.
  static void ResetForTests();
};

}  // namespace eng
