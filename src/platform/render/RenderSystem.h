// The render step of the frame loop: draws the active scene (models, light, camera, world
// labels, UI) into the window or an offscreen picture.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/StartupFade.h"
#include "platform/render/Window.h"

namespace eng {

class Scene;

struct RenderSystemDef {
  // No window and no GPU: scenes are read but nothing is drawn (the headless frame loop).
  bool headless = false;
  WindowDef window;      // the window, or the offscreen picture without a display
  RendererDef renderer;  // its width and height are the screen size when headless
  // On a display only: the colour the window shows as soon as it opens, before the renderer
  // is set up (the start-up frame), and from which the first drawn frames then fade in over
  // startupFadeSeconds of wall time. Unset, or offscreen: no such frame and no fade, so
  // offscreen pictures are the same either way.
  std::optional<Color> startupColor;
  double startupFadeSeconds = 0.3;
};

// What the last RenderScene drew.
struct RenderSystemStats {
  int meshRenderers = 0;  // enabled renderers of the scene that were submitted
  int worldLabels = 0;    // text labels outside any canvas
  int uiImages = 0;
  int uiLabels = 0;
  bool defaultCamera = false;  // no main camera: the default view was used
  bool defaultLight = false;   // no light: the default sun was used
};

// Owns the window (unless headless) and the renderer. Each frame (OnRender) it draws the
// active scene:
//   - every enabled MeshRenderer of the scene (MeshRenderer::Enabled), with one shared
//     material per colour, or the renderer's own material once it called SetColor;
//   - lit by the scene's Light (Light::Main), or a default sun;
//   - seen by the main camera (Camera::Main), or a default view over the origin;
//   - text labels on objects without a RectTransform as world labels facing the camera,
//     fontSize / 100 world units high at the object's position;
//   - the UI of the visible canvases, in their draw order;
//   - the world draw hooks (particles and other modules' drawing), over the world UI;
//   - on screen, for the first fraction of a second after a start-up frame, the start-up
//     colour over all of it, thinning frame by frame (RenderSystemDef::startupColor).
// It also keeps Camera::SetScreenSize equal to the picture size (in OnInput and OnRender).
class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Opens the window (or the offscreen context) and the renderer and paints the sprites.
  // False, logged, when the window or the GPU cannot be set up.
  bool Init(const RenderSystemDef& def);
  void Shutdown();
  bool IsInitialized() const { return initialized_; }
  bool IsHeadless() const { return renderer_.IsHeadless(); }

  // The most recently initialised render system that is still up, or null.
  static RenderSystem* Current();

  Window& window() { return window_; }
  Renderer& renderer() { return renderer_; }
  SpriteLibrary& sprites() { return sprites_; }

  // Draws a scene into the picture (OnRender does it for the active scene).
  void RenderScene(Scene& scene);
  // Shows the picture on the window (the window's SwapAndPace then swaps it).
  void Present() { renderer_.Present(); }

  // When the start-up colour went on screen (in Init), or nothing when no start-up frame was
  // shown (none asked for, offscreen, headless).
  std::optional<std::chrono::steady_clock::time_point> StartupFrameShownAt() const { return startupShownAt_; }
  // True while the first drawn frames still fade in from the start-up colour.
  bool IsFadingIn() const { return fade_.Active(); }

  // The camera and light of the last RenderScene.
  const CameraParams& lastCamera() const { return camera_; }
  const LightParams& lastLight() const { return light_; }
  const RenderSystemStats& stats() const { return stats_; }
  // The cost of the last frame that any render system of the process drew on a GPU (all
  // zeros until one has): what run statistics report.
  static const RenderStats& LastDrawnFrame();

  // Extra world drawing, called by RenderScene after the models and the UI with the
  // frame's camera.
  using WorldDrawHook = std::function<void(Scene& scene, RenderSystem& system, const CameraParams& camera)>;
  void AddWorldDrawHook(WorldDrawHook hook) { hooks_.push_back(std::move(hook)); }

  // The default view used when a scene has no main camera.
  static CameraParams DefaultCamera(int width, int height);

  SystemOrder order() const override { return SystemOrder::Display; }
  void OnInput() override;
  void OnRender() override;

 private:
  struct SharedMaterials;

  void UpdateScreenSize();
  void ReleaseOwnMaterials();
  SurfaceMaterialId MaterialFor(class MeshRenderer& r);
  void SubmitRenderers(Scene& scene);
  void SubmitWorldLabels(Scene& scene);
  void DrawStartupCover();

  Window window_;
  Renderer renderer_;
  SpriteLibrary sprites_;
  bool initialized_ = false;
  uint32_t generation_ = 0;  // tags own materials made by this initialisation
  std::unique_ptr<SharedMaterials> shared_;
  std::vector<WorldDrawHook> hooks_;
  CameraParams camera_;
  LightParams light_;
  RenderSystemStats stats_;
  std::optional<std::chrono::steady_clock::time_point> startupShownAt_;
  StartupFade fade_;
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace eng
