// The game window and its OpenGL 3.3 context, or an offscreen context when there is no display.
#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderTypes.h"

namespace eng {

enum class WindowMode {
  Auto,       // a window when a display is there, otherwise offscreen
  Windowed,   // a window or failure
  Offscreen,  // never a window; renders only into images (CI, screenshots, tests)
};

struct WindowDef {
  std::string title = "restaurant";
  int width = 540;   // client size in pixels; also the image size offscreen
  int height = 960;
  WindowMode mode = WindowMode::Auto;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  int targetFrameRate = 60;  // <= 0: as fast as vsync (or the machine) allows
};

// Owns the OS window (SDL) and the GPU context. Exactly one per process; the context is
// current on the creating thread from Init to Shutdown. Window events are read by the
// input module; this class reads the window's state (size, minimised) when asked.
class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window and context. Auto falls back to offscreen when no display is
  // set or the window cannot be made. Reports failure through the log.
  bool Init(const WindowDef& def);
  void Shutdown();
  bool IsOpen() const;
  bool IsOffscreen() const;

  // Size of the picture in pixels (the drawable size on screen, the def size offscreen).
  int Width() const;
  int Height() const;
  // Offscreen only: the size of the picture from now on.
  void SetOffscreenSize(int width, int height);

  // SDL's desktop fullscreen, with or without a window manager: the window covers its
  // display first, so the drawable size SDL reports is the picture on the screen.
  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  bool IsMinimized() const;
  void SetVsync(bool vsync);
  // Frames per second the loop is held to (<= 0: unlimited). With vsync on and a display
  // faster than the target, the remainder of each frame is slept.
  void SetTargetFrameRate(int fps);
  int TargetFrameRate() const;

  // On screen: clears the whole window to the colour (alpha ignored) and shows it at once,
  // without pacing; for the start-up frame, before any drawing is set up. False offscreen,
  // where nobody watches, and the offscreen picture is left untouched.
  bool ShowColor(const Color& color);
  // Shows the back buffer, then sleeps what is left of the frame's time. Offscreen it
  // does nothing: offscreen frames run as fast as they can.
  void SwapAndPace();
  // While minimised: waits for the next window event, at most maxMilliseconds, without
  // consuming it, so a paused loop does not spin.
  void WaitWhileMinimized(int maxMilliseconds);

  // For platform code that talks to SDL directly (input, the development console): the
  // SDL_Window* and its SDL_GLContext, both null offscreen.
  void* NativeWindow() const;
  void* NativeGlContext() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace eng
