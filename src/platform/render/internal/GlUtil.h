// Internal to the render module: shader compilation and framebuffer targets on OpenGL 3.3.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng::gl {

// The first line of every shader on this platform.
const char* ShaderHeader();
// Replaces a leading "#version ..." line with the platform's header (adds one if absent).
std::string WithPlatformHeader(std::string_view source);

// GLSL of distanceFieldColor(d, fill, outline, outlineWidth): the colour of a text pixel
// from its distance-field sample, with an optional outline; shared by the text shaders.
extern const char* const kDistanceFieldGlsl;
// GLSL of radialFillMask(local, amount): the coverage (0..1, anti-aliased) of a pixel at
// local (0..1 inside its quad) under a fill that sweeps clockwise from the top.
extern const char* const kRadialFillGlsl;

// Compiles and links; returns 0 and logs the compiler's message (with name) on failure.
uint32_t BuildProgram(const std::string& name, std::string_view vertexSource, std::string_view fragmentSource);

// The one program of text, rectangles and images, on screen and in the world. Attributes:
// 0 position (vec2 on screen, vec3 in the world), 1 uv, 2 colour, 3 outline colour, 4 params
// (kind, outline width or fill amount), 5 position inside the quad (0..1), 6 which image
// (0..7; without the attribute, 0). Uniforms: u_viewProj (positions to clip space), u_atlas
// (the glyph atlas), u_images[8] (the images' texture units).
uint32_t BuildTextProgram(const std::string& name);

// A colour texture with a framebuffer, optionally with depth and stencil and a multisampled
// twin that is resolved into the texture. The twin may be larger than the texture: drawing
// then covers its lower-left width x height, and the texture's size can change within the
// twin's without the twin being made again (ResizeColorTexture).
struct ColorTarget {
  uint32_t framebuffer = 0;
  uint32_t texture = 0;
  uint32_t depth = 0;              // renderbuffer (single-sampled targets)
  uint32_t msaaFramebuffer = 0;
  uint32_t msaaColor = 0;
  uint32_t msaaDepth = 0;
  int width = 0;
  int height = 0;
  int samples = 0;
  int msaaWidth = 0;   // the multisampled twin's size (0 without one)
  int msaaHeight = 0;
  // The framebuffer to draw into: the multisampled one if there is one.
  uint32_t DrawFramebuffer() const { return msaaFramebuffer ? msaaFramebuffer : framebuffer; }
};

// With samples > 1 the multisampled buffers are at least reserveWidth x reserveHeight.
bool CreateColorTarget(ColorTarget& target, int width, int height, bool withDepth, int samples,
                       int reserveWidth = 0, int reserveHeight = 0);
// Gives a multisampled target's texture a new size that fits in its multisampled buffers,
// which stay as they are. False (and the target unchanged) where it does not fit or there
// are none.
bool ResizeColorTexture(ColorTarget& target, int width, int height);
void DestroyColorTarget(ColorTarget& target);
// Copies the multisampled picture into the texture (no-op without one).
void ResolveColorTarget(const ColorTarget& target);

}  // namespace eng::gl
