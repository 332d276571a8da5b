// The OpenGL API of this platform, for the render module's own files: OpenGL 3.3 core through
// libepoxy on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser, and the GLSL version line
// that every shader starts with on it.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define ENG_GL_ES 1
#else
#include <epoxy/gl.h>
#define ENG_GL_ES 0
#endif

namespace eng::gl {

#if ENG_GL_ES
// The GLSL version line, alone (for libraries that add their own declarations).
inline constexpr const char kShaderVersionLine[] = "#version 300 es\n";
// What every shader of the game starts with: the version and default precisions.
inline constexpr const char kShaderHeader[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char kShaderVersionLine[] = "#version 330 core\n";
inline constexpr const char kShaderHeader[] = "#version 330 core\n";
#endif

// True when the current context offers what the renderer needs (OpenGL 3.3, or ES 3.0).
inline bool HasRequiredApi() {
#if ENG_GL_ES
  return true;  // a WebGL 2 context is ES 3.0 by definition
#else
  return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
#endif
}

}  // namespace eng::gl
