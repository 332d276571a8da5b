// The input step of the frame loop: starts the frame's input, reads the window's events and the script.
#pragma once

#include "platform/Engine.h"
#include "platform/input/SdlInput.h"

namespace eng {

class InputScript;

// Add it to the engine before the UI event system, so the UI sees this frame's input.
// Each frame (OnInput): Input::BeginFrame(), then the window's pending events when SDL
// pumping is on, then the script's events of this frame.
class InputSystem : public EngineSystem {
 public:
  // Reads SDL's events each frame (needs SDL's video up; off by default for headless runs).
  void SetPumpSdl(bool pump) { pumpSdl_ = pump; }
  // Replays a script (not owned; null for none) from the next frame on, as frame 0.
  void SetScript(const InputScript* script) {
    script_ = script;
    frame_ = 0;
  }
  // Frames started since the script was set (or since creation).
  long long frame() const { return frame_; }
  // Window happenings of the last frame (only with SDL pumping).
  const WindowEvents& windowEvents() const { return window_; }

  SystemOrder order() const override { return SystemOrder::InputDevices; }
  void OnInput() override;

 private:
  const InputScript* script_ = nullptr;
  bool pumpSdl_ = false;
  long long frame_ = 0;
  WindowEvents window_;
};

}  // namespace eng
