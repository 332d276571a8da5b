// SDL window with an OpenGL 3.3 core context, or an EGL offscreen context, and frame pacing.
#include "platform/render/Window.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL.h>
#include "platform/render/internal/GlApi.h"

#include "platform/Log.h"
#include "platform/render/internal/EglOffscreen.h"
#include "platform/render/FramePacer.h"

namespace eng {

struct Window::State {
  WindowDef def;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  EglOffscreen offscreen;
  bool sdlVideo = false;
  bool vsyncActive = false;  // the driver accepted a swap interval of 1
  int offscreenWidth = 0, offscreenHeight = 0;
  int windowedWidth = 0, windowedHeight = 0;  // the size and place to return to from fullscreen
  int windowedX = 0, windowedY = 0;
  int frameLeft = 0, frameTop = 0;  // the window manager's frame around the windowed window
  FramePacer pacer;
};

namespace {

bool HasDisplay() {
#if defined(__EMSCRIPTEN__)
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool HasGl33() { return gl::HasRequiredApi(); }

}  // namespace

Window::Window() : state_(std::make_unique<State>()) {}
Window::~Window() { Shutdown(); }

bool Window::Init(const WindowDef& def) {
  Shutdown();
  State& s = *state_;
  s.def = def;
  s.def.width = def.width > 0 ? def.width : 540;
  s.def.height = def.height > 0 ? def.height : 960;
  s.pacer.SetTargetFrameRate(def.targetFrameRate);

  const bool tryWindow = def.mode == WindowMode::Windowed || (def.mode == WindowMode::Auto && HasDisplay());
  if (tryWindow) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      s.sdlVideo = true;
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, ENG_GL_ES ? 0 : 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, ENG_GL_ES ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
      Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
      if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
      if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      s.window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  s.def.width, s.def.height, flags);
      if (s.window) s.context = SDL_GL_CreateContext(s.window);
      if (s.context && SDL_GL_MakeCurrent(s.window, s.context) == 0 && HasGl33()) {
        SetVsync(def.vsync);
        return true;
      }
      Log::Warning(std::string("cannot open a window with OpenGL 3.3: ") + SDL_GetError());
      if (s.context) SDL_GL_DeleteContext(s.context);
      if (s.window) SDL_DestroyWindow(s.window);
      s.context = nullptr;
      s.window = nullptr;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      s.sdlVideo = false;
    } else {
      Log::Warning(std::string("no video: ") + SDL_GetError());
    }
    if (def.mode == WindowMode::Windowed) return false;
  }
  if (!s.offscreen.Init()) return false;
  if (!HasGl33()) {
    Log::Error("the offscreen context has no OpenGL 3.3");
    s.offscreen.Shutdown();
    return false;
  }
  s.offscreenWidth = s.def.width;
  s.offscreenHeight = s.def.height;
  return true;
}

void Window::Shutdown() {
  State& s = *state_;
  if (s.context) SDL_GL_DeleteContext(s.context);
  if (s.window) SDL_DestroyWindow(s.window);
  s.context = nullptr;
  s.window = nullptr;
  if (s.sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s.sdlVideo = false;
  s.offscreen.Shutdown();
}

bool Window::IsOpen() const { return state_->context != nullptr || state_->offscreen.IsValid(); }
bool Window::IsOffscreen() const { return state_->offscreen.IsValid(); }

int Window::Width() const {
  if (!state_->window) return state_->offscreenWidth;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return w;
}

int Window::Height() const {
  if (!state_->window) return state_->offscreenHeight;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return h;
}

void Window::SetOffscreenSize(int width, int height) {
  if (state_->window || width <= 0 || height <= 0) return;
  state_->offscreenWidth = width;
  state_->offscreenHeight = height;
}

void Window::SetFullscreen(bool fullscreen) {
  State& s = *state_;
  if (!s.window || fullscreen == IsFullscreen()) return;
  if (fullscreen) {
    SDL_GetWindowSize(s.window, &s.windowedWidth, &s.windowedHeight);
    SDL_GetWindowPosition(s.window, &s.windowedX, &s.windowedY);
    s.frameLeft = s.frameTop = 0;
    if (SDL_GetWindowBordersSize(s.window, &s.frameTop, &s.frameLeft, nullptr, nullptr) != 0) s.frameLeft = s.frameTop = 0;
    // Without a window manager nobody acts on the fullscreen request, yet SDL takes the
    // window to be display-sized from then on. Covering the display first makes that
    // true; a window manager then makes the covering window fullscreen as usual.
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(s.window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowPosition(s.window, bounds.x, bounds.y);
      SDL_SetWindowSize(s.window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(s.window, 0);
    // Likewise back: ask for the windowed size and place again so SDL and the screen agree.
    // Right after fullscreen SDL places the frame, not the window inside it, at the place
    // asked for, so the frame's size comes off (or the window creeps down on every switch).
    if (s.windowedWidth > 0 && s.windowedHeight > 0) {
      SDL_SetWindowSize(s.window, s.windowedWidth, s.windowedHeight);
      SDL_SetWindowPosition(s.window, s.windowedX - s.frameLeft, s.windowedY - s.frameTop);
    }
  }
}

bool Window::IsFullscreen() const {
  return state_->window && (SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::IsMinimized() const {
  return state_->window && (SDL_GetWindowFlags(state_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::SetVsync(bool vsync) {
  state_->def.vsync = vsync;
  state_->vsyncActive = state_->window && vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (state_->window && !state_->vsyncActive) SDL_GL_SetSwapInterval(0);
}

void Window::SetTargetFrameRate(int fps) {
  state_->def.targetFrameRate = fps;
  state_->pacer.SetTargetFrameRate(fps);
}

int Window::TargetFrameRate() const { return state_->pacer.TargetFrameRate(); }

bool Window::ShowColor(const Color& color) {
  if (!state_->window) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Width(), Height());
  glClearColor(color.r, color.g, color.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0.f, 0.f, 0.f, 0.f);  // the context's default again, for the renderer
  SDL_GL_SwapWindow(state_->window);
  return true;
}

void Window::SwapAndPace() {
  if (!state_->window) return;  // offscreen frames are not paced: nobody watches them
  SDL_GL_SwapWindow(state_->window);
#if defined(__EMSCRIPTEN__)
  return;  // the browser's main loop calls each frame at its own time
#endif
  // With vsync on a display no faster than the target, the swap already paces the loop.
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(state_->window);
  if (state_->vsyncActive && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 &&
      state_->pacer.TargetFrameRate() >= mode.refresh_rate)
    return;
  const double sleep = state_->pacer.NextSleep(SteadySeconds());
  if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
}

void Window::WaitWhileMinimized(int maxMilliseconds) {
  if (!state_->window) return;
  // A null event leaves the event in the queue for the input module.
  SDL_WaitEventTimeout(nullptr, maxMilliseconds);
}

void* Window::NativeWindow() const { return state_->window; }
void* Window::NativeGlContext() const { return state_->context; }

}  // namespace eng
