// Dear ImGui on the game's window: its context, input fed from eng::Input, drawing on our GL context.
#pragma once

namespace eng {
class RenderSystem;
}

// One immediate-mode UI frame per game frame, drawn over the finished picture:
//   if (layer.BeginFrame(system, dt)) { ...ImGui calls...; layer.EndFrame(); }
// BeginFrame sets the layer up on first use (it needs the window's GL context current)
// and returns false when there is nothing to draw on (headless, offscreen). Shutdown must
// run while that context is still alive; the destructor only forgets the UI state.
class ImGuiLayer {
 public:
  ImGuiLayer() = default;
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  bool BeginFrame(eng::RenderSystem& system, float unscaledDelta);
  void EndFrame();
  void Shutdown();
  bool IsInitialized() const { return context_ != nullptr; }

  // Whether the UI wants the pointer this frame (it is over a console window).
  bool WantsPointer() const;

 private:
  bool Init(eng::RenderSystem& system);
  void FeedInput(int width, int height, float unscaledDelta);

  void* context_ = nullptr;                  // the ImGui context
  const eng::RenderSystem* system_ = nullptr;  // whose GL context the draw objects live in
  bool backend_ = false;
};
