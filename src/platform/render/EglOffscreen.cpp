// EGL context creation for offscreen rendering.
#include "platform/render/internal/EglOffscreen.h"

#if defined(__EMSCRIPTEN__)
// A page draws only into its canvas: there is no context without it.
#include "platform/Log.h"

namespace eng {
// Creates an OpenGL 3.3 core context without a window and makes it current on the calling thread.
// Init prefers a surfaceless display, which needs no drawable, and falls back to the default
// display with a small pbuffer. TryDisplay does the work for one display and stores the handles
// only once everything has succeeded; on failure it undoes its own steps, so the next attempt
// starts fresh. Shutdown releases what was stored. In a browser build Init always fails and the
// others do nothing.
bool EglOffscreen::Init() {
  Log::Error("no offscreen context in a browser");
  return false;
}
void EglOffscreen::Shutdown() {}
bool EglOffscreen::TryDisplay(void*, bool) { return false; }
}  // namespace eng
#else

#include <cstring>
#include <string>

#include <epoxy/egl.h>

#include "platform/Log.h"

namespace eng {
namespace {

bool HasClientExtension(const char* name) {
  // The query returns null where client extensions are not supported; that counts as not having
  // the extension.
  const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  return list && std::strstr(list, name) != nullptr;
}

}  // namespace

bool EglOffscreen::Init() {
  if (HasClientExtension("EGL_MESA_platform_surfaceless") && HasClientExtension("EGL_EXT_platform_base")) {
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && TryDisplay(d, true)) return true;
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && TryDisplay(d, false)) return true;
  Log::Error("no offscreen OpenGL 3.3 context (EGL error " + std::to_string(eglGetError()) + ")");
  return false;
}

bool EglOffscreen::TryDisplay(void* display, bool surfaceless) {
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return false;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    eglTerminate(display);
    return false;
  }
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(display, configAttribs, &config, 1, &count);
  if (count < 1) config = nullptr;
  // A pbuffer cannot be created without a config, while a surfaceless context can go on without
  // one.
  if (!config && !surfaceless) {
    eglTerminate(display);
    return false;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  // EGL_NO_CONFIG_KHR asks for a context that is not tied to any config.
  EGLContext context = eglCreateContext(display, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    eglTerminate(display);
    return false;
  }
  EGLSurface surface = EGL_NO_SURFACE;
  if (!surfaceless) {
    // The size hardly matters: the surface exists so that the context has something to be made
    // current with.
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
  }
  if (!eglMakeCurrent(display, surface, surface, context)) {
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglDestroyContext(display, context);
    eglTerminate(display);
    return false;
  }
  display_ = display;
  context_ = context;
  surface_ = surface;
  return true;
}

void EglOffscreen::Shutdown() {
  // Makes a call without a successful Init, or a second call, do nothing.
  if (!display_) return;
  // The context is released first, because EGL puts off destroying a context or surface that is
  // still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  if (context_) eglDestroyContext(display_, context_);
  eglTerminate(display_);
  display_ = context_ = surface_ = nullptr;
}

}  // namespace eng

#endif  // !__EMSCRIPTEN__
