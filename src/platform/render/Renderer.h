// The renderer: lit low-poly models with soft shadows, world and screen text, screen
// rectangles, the image-processing hook and its render targets, frame timing, read-back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualityTier.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Shader.h"
#include "platform/render/TextLayout.h"
#include "platform/render/WorldDrawOrder.h"

namespace eng {

class Window;

struct RendererDef {
  int width = 540;        // screen size when there is no window (headless)
  int height = 960;
  RenderQuality quality;  // anti-aliasing, shadow map and filter (the high tier unless set)
  // Where the baked font atlas, the sprites and the linked shader programs are kept between
  // runs; "" bakes and compiles them at every start.
  std::string bakeCacheFolder;
  // The final picture stays readable after it is shown (a screenshot of an on-screen run).
  // Otherwise a window's picture is drawn straight into the window, without a picture
  // target of its own and a copy.
  bool keepPicture = false;
};

// Where a world label stands. The text's right is the rotation's +X and its up +Y, so it
// reads correctly to a camera looking along the rotation's +Z; a billboard takes the
// camera's rotation. Sizes in the label's TextStyle are world units.
struct WorldTextPlacement {
  glm::vec3 position{0.f};
  bool billboard = true;
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  // Floor text reads over floor pictures; OverModels draws over every model.
  WorldLayer layer = WorldLayer::Standing;
  // The box the text is aligned in, in world units in the label's plane relative to
  // position (x right, y up); a zero box aligns the text around position.
  ScreenRect box;
};

// Counts of the last rendered frame.
struct RenderStats {
  int drawItems = 0;   // models submitted
  int drawn = 0;       // models that passed culling
  int shadowCasters = 0;
  int drawCalls = 0;        // every pass: shadow, 3D and screen
  int shadowDrawCalls = 0;  // of which the shadow map's
  int mainDrawCalls = 0;    // and the 3D pass's
  int mainTriangles = 0;    // the 3D pass: models, world text and quads
  int shadowTriangles = 0;  // the shadow map
  int glyphs = 0;
};

// One frame, in this order:
//   Submit / DrawWorldText / DrawScreenText / DrawScreenRect / DrawScreenImage  (any order)
//   RenderFrame(camera, light)   3D pass, image hook, screen pass; consumes the submissions
//   Present()                    shows the picture on the window (if there is one)
// Screen-space items are drawn in submission order, later ones on top.
//
// Headless (Init with no window): everything is accepted and nothing is drawn; meshes,
// materials, render-target bookkeeping, shaders (read, not compiled), fonts (metrics only)
// and frame timings (CPU only) still work, and RenderFrame still runs the image hook.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs the window's context current; shut the renderer down before the window. Null
  // window: headless. Returns false (logged) if the GPU side cannot be set up; fonts that
  // fail to load only lose their text. Start-up bakes the glyph atlas (about 0.4 s).
  bool Init(const RendererDef& def, Window* window);
  void Shutdown();
  bool IsHeadless() const;
  // The driver drawing the pictures (its renderer name); empty headless.
  std::string DriverName() const;

  // The size of the final picture in pixels (the window's drawable size).
  int ScreenWidth() const;
  int ScreenHeight() const;
  // Headless only: sets the screen size that rays and UI work against.
  void SetHeadlessScreenSize(int width, int height);

  // Meshes. Built-in shapes exist from Init on.
  MeshId Primitive(PrimitiveShape shape) const;
  MeshId CreateMesh(const MeshData& mesh);
  void DestroyMesh(MeshId mesh);

  // Surface materials: a shared colour. A component that sets its own colour should clone
  // the shared material first, so the other users keep theirs.
  SurfaceMaterialId CreateSurfaceMaterial(const Color& color);
  SurfaceMaterialId CloneSurfaceMaterial(SurfaceMaterialId source);
  void SetSurfaceMaterialColor(SurfaceMaterialId material, const Color& color);
  Color GetSurfaceMaterialColor(SurfaceMaterialId material) const;
  void DestroySurfaceMaterial(SurfaceMaterialId material);

  // Colour textures from RGBA8 pixels with rows top-down (icons, sprites).
  TextureId CreateTexture(int width, int height, const uint8_t* rgbaTopDown);
  void DestroyTexture(TextureId texture);

  // Submission for the next RenderFrame.
  void Submit(const DrawItem& item);
  void DrawWorldText(std::string_view utf8, const WorldTextPlacement& placement, const TextStyle& style);
  // Text inside box (screen pixels, bottom-left origin) aligned by the style.
  void DrawScreenText(std::string_view utf8, const ScreenRect& box, const TextStyle& style);
  void DrawScreenRect(const ScreenRect& rect, const Color& color);
  // uv rectangle (u0, v0, u1, v1) with v = 0 at the texture's top row.
  void DrawScreenImage(const ScreenRect& rect, TextureId texture, const Color& tint,
                       const glm::vec4& uv = glm::vec4(0.f, 0.f, 1.f, 1.f));
  // A quad in screen pixels (rotated or filled images), in order with the other screen items.
  void DrawScreenQuad(const SpriteQuad& quad);
  // Screen items submitted from now until ClearScreenClip draw only inside rect (pixels).
  // RenderFrame clears it.
  void SetScreenClip(const ScreenRect& rect);
  void ClearScreenClip();
  // A quad in the world (world-space UI), blended after the models in its layer's step
  // (WorldDrawOrder.h), in submission order with the world text of that layer.
  void DrawWorldQuad(const SpriteQuad& quad, WorldLayer layer = WorldLayer::Standing);

  // Renders the submitted frame into the final picture. The camera's pixel size is
  // replaced by the 3D pass's size.
  void RenderFrame(const CameraParams& camera, const LightParams& light);
  // Shows the final picture on the window's back buffer; the window swaps it.
  void Present();

  // Image processing: after the 3D pass and before the screen pass the hook receives the
  // 3D picture (source, at the render scale) and must fill the destination (full size).
  // Without a hook the source is copied (and upscaled) into the destination.
  using ImageHook = std::function<void(RenderTexture source, RenderTexture destination)>;
  void SetImageHook(ImageHook hook);
  // Temporary colour targets from a pool; release them in the same frame. Targets unused
  // for a few frames are freed.
  RenderTexture GetTemporary(int width, int height);
  void ReleaseTemporary(RenderTexture texture);
  int TemporariesInUse() const;
  int TemporariesAllocated() const;
  // Full-screen passes: a stretched plain copy, or a pass through the material's shader.
  void Blit(RenderTexture source, RenderTexture destination);
  void Blit(RenderTexture source, RenderTexture destination, const Material& material);
  // Reads a shader file (cached by path). Null, with an error logged, if it is unreadable.
  const Shader* LoadShader(const std::string& path);

  // Scalable render buffers: the 3D pass renders at these fractions of the screen size,
  // each clamped to 0.5..1, and is upscaled.
  void ResizeBuffers(float widthScale, float heightScale);
  float WidthScaleFactor() const;
  float HeightScaleFactor() const;

  // The quality in force: anti-aliasing samples (0 or 1: none), shadow map size and filter.
  // A change takes effect from the next frame (the 3D target and shadow map are remade);
  // the render-scale range and the blur switch are carried for the game to read.
  void SetQuality(const RenderQuality& quality);
  const RenderQuality& Quality() const;

  // Frame timing: CaptureFrameTimings takes a snapshot of the frames measured so far;
  // GetLatestTimings copies up to count of them, newest first, and returns how many.
  // GPU times arrive one or two frames late.
  void CaptureFrameTimings();
  int GetLatestTimings(int count, FrameTiming* out) const;

  // The last rendered picture (with the screen pass). False headless. A picture drawn
  // straight into a window (RendererDef::keepPicture off) reads back only until it is shown.
  bool ReadPixels(PixelImage& out) const;
  bool SaveScreenshotPNG(const std::string& path) const;

  const FontLibrary& Fonts() const;
  const RenderStats& LastFrameStats() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Writes an image as PNG (rows flipped to top-down). Works without a GPU.
bool WritePNG(const std::string& path, const PixelImage& image);

}  // namespace eng
