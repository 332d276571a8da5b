// Internal to the render module: an OpenGL 3.3 core context without any window, via EGL.
#pragma once

namespace eng {

// Tries Mesa's surfaceless platform first, then the default display with a tiny pbuffer.
// Everything is drawn into framebuffer objects; there is nothing to present.
class EglOffscreen {
 public:
  bool Init();
  void Shutdown();
  bool IsValid() const { return context_ != nullptr; }

 private:
  bool TryDisplay(void* display, bool surfaceless);

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
};

}  // namespace eng
