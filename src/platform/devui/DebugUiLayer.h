// The development UI on the game's window: its context, input fed from eng::Input, drawing on
// our GL context (Dear ImGui and its OpenGL 3 back end, kept inside the engine layer).
#pragma once

namespace eng {

class RenderSystem;

// One immediate-mode UI frame per game frame, drawn over the finished picture:
//   if (layer.BeginFrame(system, dt)) { ...eng::debugui calls...; layer.EndFrame(); }
// BeginFrame sets the layer up on first use (it needs the window's GL context current)
// and returns false when there is nothing to draw on (headless, offscreen). Shutdown must
// run while that context is still alive; the destructor only forgets the UI state.
class DebugUiLayer {
 public:
  DebugUiLayer() = default;
  ~DebugUiLayer();
  DebugUiLayer(const DebugUiLayer&) = delete;
  DebugUiLayer& operator=(const DebugUiLayer&) = delete;

  bool BeginFrame(RenderSystem& system, float unscaledDelta);
  void EndFrame();
  void Shutdown();
  bool IsInitialized() const { return context_ != nullptr; }

  // Whether the UI wants the pointer this frame (it is over a console window).
  bool WantsPointer() const;

 private:
  bool Init(RenderSystem& system);
  void FeedInput(int width, int height, float unscaledDelta);

  void* context_ = nullptr;                  // the ImGui context
  const RenderSystem* system_ = nullptr;  // whose GL context the draw objects live in
  bool backend_ = false;
};

}  // namespace eng
