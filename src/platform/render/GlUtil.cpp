// Shader compilation and framebuffer targets.
#include "platform/render/internal/GlUtil.h"

#include <algorithm>
#include <vector>

#include "platform/render/internal/GlApi.h"
#include "platform/render/internal/ProgramCache.h"

#include "platform/Log.h"

namespace eng::gl {
namespace {

// The compiler's or linker's message about a shader or program object.
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
  // The two getters come in as arguments because shaders and programs have separate calls for the
  // same query. A length that stays 0 still gives a one-character buffer holding a terminator, so
  // an object without a message yields an empty string.
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

// Returns a shader name the caller must delete, or 0 after logging the compiler's message. The
// name argument serves only the log.
GLuint Compile(GLenum type, const std::string& name, std::string_view source) {
  // Kept in a local because glShaderSource takes a pointer into it, which has to stay valid
  // through that call.
  const std::string full = WithPlatformHeader(source);
  const GLuint shader = glCreateShader(type);
  const char* text = full.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The message has to be read before the shader is deleted, since the log goes with the object.
    Log::Error("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Text and images in one program, on screen and in the world: a vertex carries its position
// (2D positions take z = 0 and w = 1), atlas or image coordinates, fill and outline colours,
// what it draws (params.x: 1 text from the atlas, 0 an image, 2 an image under a radial fill
// of params.y) and which of eight bound images (a vertex without one takes the first).
const char* const kTextVertex = R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_outline;
layout(location = 4) in vec2 a_params;
layout(location = 5) in vec2 a_local;
layout(location = 6) in float a_image;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_outline;
out vec2 v_params;
out vec2 v_local;
flat out int v_image;
void main() {
  v_uv = a_uv;
  v_image = int(a_image + 0.5);
  v_local = a_local;
  v_color = a_color;
  v_outline = a_outline;
  v_params = a_params;
  gl_Position = u_viewProj * a_position;
}
)";

// Calls distanceFieldColor and radialFillMask without declaring them, so their sources must stand
// ahead of this text. The kind in params.x is a float compared in bands around 0.5 and 1.5, so
// small interpolation errors can't switch it. Fragments with alpha under 0.004, about one 8-bit
// step, are discarded and so write neither colour nor depth.
const char* const kTextFragmentMain = R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_outline;
in vec2 v_params;
in vec2 v_local;
flat in int v_image;
out vec4 fragColor;
uniform sampler2D u_atlas;
uniform sampler2D u_images[8];
// The run's image texture v_image; the gradients come from outside any branch, so the
// filter is the same as a plain lookup.
vec4 imageTexel(vec2 dx, vec2 dy) {
  if (v_image < 4) {
    if (v_image < 2) return v_image == 0 ? textureGrad(u_images[0], v_uv, dx, dy) : textureGrad(u_images[1], v_uv, dx, dy);
    return v_image == 2 ? textureGrad(u_images[2], v_uv, dx, dy) : textureGrad(u_images[3], v_uv, dx, dy);
  }
  if (v_image < 6) return v_image == 4 ? textureGrad(u_images[4], v_uv, dx, dy) : textureGrad(u_images[5], v_uv, dx, dy);
  return v_image == 6 ? textureGrad(u_images[6], v_uv, dx, dy) : textureGrad(u_images[7], v_uv, dx, dy);
}
void main() {
  vec2 dx = dFdx(v_uv), dy = dFdy(v_uv);
  if (v_params.x > 0.5 && v_params.x < 1.5) {
    fragColor = distanceFieldColor(texture(u_atlas, v_uv).r, v_color, v_outline, v_params.y);
  } else {
    fragColor = imageTexel(dx, dy) * v_color;
    if (v_params.x > 1.5) fragColor.a *= radialFillMask(v_local, v_params.y);
  }
  if (fragColor.a < 0.004) discard;
}
)";

}  // namespace

// Blends fill over outline over nothing by comparing d with two thresholds, each softened by a
// width w taken from the screen-space change of d. With outlineWidth 0.1 the outer threshold is
// 0.402: at d = 0.45 and a small w, fillAlpha is 0 and outer is 1, so the pixel shows pure outline
// colour.
const char* const kDistanceFieldGlsl = R"(
vec4 distanceFieldColor(float d, vec4 fill, vec4 outline, float outlineWidth) {
  const float edge = 0.502;
  float w = max(fwidth(d) * 0.7, 0.0001);
  float fillAlpha = smoothstep(edge - w, edge + w, d);
  if (outlineWidth <= 0.0) return vec4(fill.rgb, fill.a * fillAlpha);
  float outer = smoothstep(edge - outlineWidth - w, edge - outlineWidth + w, d);
  vec4 c = mix(outline, fill, fillAlpha);
  return vec4(c.rgb, c.a * outer);
}
)";

// Turns the angle around the quad's centre into a fraction f of a full turn and keeps what lies
// below amount. At local (1, 0.5), p is (1, 0), the angle is a quarter turn and f is 0.25, so an
// amount of 0.5 shows it. The early return keeps a full fill from showing a soft seam at the top,
// where f jumps from 1 to 0; the upper clamp on w limits the blur that jump would cause.
const char* const kRadialFillGlsl = R"(
float radialFillMask(vec2 local, float amount) {
  if (amount >= 0.9999) return 1.0;
  vec2 p = local * 2.0 - 1.0;
  float a = atan(p.x, p.y);  // 0 at the top, growing clockwise
  float f = (a < 0.0 ? a + 6.2831853 : a) / 6.2831853;
  float w = clamp(fwidth(f), 0.0005, 0.05);
  return clamp((amount - f) / w + 0.5, 0.0, 1.0);
}
)";

const char* ShaderHeader() { return kShaderHeader; }

std::string WithPlatformHeader(std::string_view source) {
  size_t start = source.find_first_not_of(" \t\r\n");
  // A source's own #version line gives way to the platform header, along with any blank space
  // before it. For "#version 330 core" followed by a newline, eol is 17 and the kept text starts
  // at 18. A source that is nothing but that line becomes empty.
  if (start != std::string_view::npos && source.compare(start, 8, "#version") == 0) {
    const size_t eol = source.find('\n', start);
    source = eol == std::string_view::npos ? std::string_view() : source.substr(eol + 1);
  }
  std::string out = ShaderHeader();
  // Numbers the remaining text from 2, so compiler messages match a source whose first line was
  // the #version just removed.
  out += "#line 2\n";
  out.append(source.data(), source.size());
  return out;
}

// Returns a linked program, or 0 once the failure is logged. The cache is asked first, keyed on
// the sources as passed in, before the platform header is added.
uint32_t BuildProgram(const std::string& name, std::string_view vertexSource, std::string_view fragmentSource) {
  ProgramCache* cache = CurrentProgramCache();
  if (cache)
    if (const uint32_t kept = cache->Load(vertexSource, fragmentSource)) return kept;
  const GLuint vs = Compile(GL_VERTEX_SHADER, name, vertexSource);
  // The fragment stage is compiled only if the vertex stage succeeded, so on failure the vertex
  // shader is the only object that can be left to delete.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, name, fragmentSource) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
#if !ENG_GL_ES
  // The hint takes effect at the next link, so it must come before glLinkProgram.
  if (cache && cache->Enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it when the program goes, so both link
  // outcomes are covered here.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("shader " + name + " does not link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(program);
    return 0;
  }
  if (cache) cache->Keep(program, vertexSource, fragmentSource);
  return program;
}

uint32_t BuildTextProgram(const std::string& name) {
  // GLSL needs a function declared before its use, so the two helpers precede the main part.
  return BuildProgram(name, kTextVertex, std::string(kDistanceFieldGlsl) + kRadialFillGlsl + kTextFragmentMain);
}

namespace {

// The texture side: the colour texture, its framebuffer and, without multisampling, the
// depth-stencil buffer beside it.
bool CreateResolvedSide(ColorTarget& t, bool withDepth) {
  // Reads width, height and samples from t, so the caller sets them first.
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and with only level 0 present the texture would
  // be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  // With multisampling, drawing goes to the other framebuffer, which carries its own depth buffer.
  if (withDepth && !t.samples) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

// The most samples at or under `wanted` that the driver stores as asked: a driver may round a
// count it lacks up (a software rasteriser stores 4 for 2), which would give a tier that asks
// for fewer samples the cost of more. 0 where it has none in range.
int SamplesAtMost(int wanted) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  GLuint probe = 0;
  glGenRenderbuffers(1, &probe);
  glBindRenderbuffer(GL_RENDERBUFFER, probe);
  int found = 0;
  // Counts down from the smaller of the request and the driver's limit, reading back what a 1x1
  // buffer really got. For a request of 2 on a driver that stores 4, the result exceeds the
  // request, the loop ends and 0 is returned.
  for (int samples = std::min(wanted, static_cast<int>(most)); samples >= 2 && !found; --samples) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, 1, 1);
    GLint stored = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &stored);
    if (stored >= 2 && stored <= wanted) found = stored;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glDeleteRenderbuffers(1, &probe);
  return found;
}

// Leaves the sizes, sample count and multisampled side alone, so that ResizeColorTexture can
// rebuild just this half.
void DestroyResolvedSide(ColorTarget& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.texture) glDeleteTextures(1, &t.texture);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t.framebuffer = t.texture = t.depth = 0;
}

}  // namespace

bool CreateColorTarget(ColorTarget& t, int width, int height, bool withDepth, int samples, int reserveWidth,
                       int reserveHeight) {
  // Frees what t held before, so t must be default-constructed or hold live names.
  DestroyColorTarget(t);
  t.width = width;
  t.height = height;
  // Becomes 0 when the driver offers no suitable count, and the target then falls back to a
  // single-sampled one with depth beside the texture.
  t.samples = samples > 1 ? SamplesAtMost(samples) : 0;

  bool ok = CreateResolvedSide(t, withDepth);
  if (ok && t.samples) {
    // The multisampled buffers take the larger of actual and reserved size on each axis: width 800
    // with 1920 reserved allocates 1920, leaving room to resize later without reallocating them.
    t.msaaWidth = width > reserveWidth ? width : reserveWidth;
    t.msaaHeight = height > reserveHeight ? height : reserveHeight;
    glGenFramebuffers(1, &t.msaaFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFramebuffer);
    glGenRenderbuffers(1, &t.msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
    // Uses the texture's format, as OpenGL ES requires matching formats for a multisample resolve.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_RGBA8, t.msaaWidth, t.msaaHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
    if (withDepth) {
      glGenRenderbuffers(1, &t.msaaDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH24_STENCIL8, t.msaaWidth, t.msaaHeight);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
    }
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (!ok) {
    Log::Error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " render target");
    // Also cleans up a half-built target, since names still 0 are skipped, and leaves t in its
    // default state.
    DestroyColorTarget(t);
  }
  return ok;
}

// Replaces only the texture side and keeps the multisampled buffers. The texture's contents are
// lost and its name may change, so copies of t.texture must be read again.
bool ResizeColorTexture(ColorTarget& t, int width, int height) {
  // Here false leaves t untouched, while a failed rebuild below returns false with t emptied; in
  // both cases CreateColorTarget can start afresh.
  if (!t.msaaFramebuffer || width > t.msaaWidth || height > t.msaaHeight) return false;
  if (width == t.width && height == t.height) return true;
  DestroyResolvedSide(t);
  t.width = width;
  t.height = height;
  if (CreateResolvedSide(t, false)) return true;
  Log::Error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " render target");
  DestroyColorTarget(t);
  return false;
}

void DestroyColorTarget(ColorTarget& t) {
  DestroyResolvedSide(t);
  if (t.msaaFramebuffer) glDeleteFramebuffers(1, &t.msaaFramebuffer);
  const GLuint rbs[] = {t.msaaColor, t.msaaDepth};
  for (GLuint rb : rbs)
    if (rb) glDeleteRenderbuffers(1, &rb);
  t = ColorTarget{};
}

void ResolveColorTarget(const ColorTarget& t) {
  if (!t.msaaFramebuffer) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.framebuffer);
  // Only the corner of t.width by t.height is copied, as the multisampled buffers may be larger.
  // Source and destination rectangles must match in size for a multisample resolve. Depth is not
  // carried over.
  glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng::gl
