// The render system: what a frame draws from the scene, and the materials it keeps for it.
#include "platform/render/RenderSystem.h"

#include <cstring>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/ForegroundGroup.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace eng {
namespace {

// Turns a scene into one picture per frame: RenderScene settles the camera and light, submits
// models, labels, UI and hook drawing to the renderer, and then has it render them together.
// Nothing is drawn until Init has succeeded. Models of equal colour share a material through a map
// that lasts until Shutdown. A material owned by one MeshRenderer carries the generation of the
// Init that made it, so an id from an earlier renderer is neither drawn with nor destroyed by
// mistake.
RenderSystem* g_current = nullptr;
// Raised before use, so the first successful Init gets 1 and the 0 that Shutdown leaves stands for
// no initialisation.
uint32_t g_generations = 0;
RenderStats g_lastDrawn;

double SteadySeconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// Shared materials stop growing here; further colours draw without a material.
constexpr size_t kMaxSharedMaterials = 4096;

struct ColorKey {
  uint32_t bits[4];
  // Compares bit patterns, not float values: 0.0 and -0.0 are two keys, and a NaN channel still
  // matches itself, so it finds its entry again instead of adding one every frame.
  bool operator==(const ColorKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};
struct ColorKeyHash {
  size_t operator()(const ColorKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t b : k.bits) h = (h ^ b) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};
ColorKey KeyOf(const Color& c) {
  ColorKey k;
  std::memcpy(k.bits, &c[0], sizeof k.bits);
  return k;
}

}  // namespace

struct RenderSystem::SharedMaterials {
  std::unordered_map<ColorKey, SurfaceMaterialId, ColorKeyHash> byColor;
};

struct RenderSystem::Scratch {
  std::vector<TextLabel*> labels;
  UiLayout layout;
  UiPainter painter;
};

RenderSystem::RenderSystem() : shared_(std::make_unique<SharedMaterials>()), scratch_(std::make_unique<Scratch>()) {}

RenderSystem::~RenderSystem() { Shutdown(); }

RenderSystem* RenderSystem::Current() { return g_current; }

// A second Init first tears down the running one. The window must come before the renderer, which
// draws into it; if the renderer fails, both are shut down and initialized_ stays false.
bool RenderSystem::Init(const RenderSystemDef& def) {
  Shutdown();
  if (!def.headless) {
    if (!window_.Init(def.window)) {
      Log::Error("the render system has no window and no offscreen context");
      return false;
    }
    // The player sees the game's colour at once, while shaders, pictures and data load.
    if (def.startupColor && window_.ShowColor(*def.startupColor)) {
      startupShownAt_ = std::chrono::steady_clock::now();
      fade_.Begin(*def.startupColor, def.startupFadeSeconds, SteadySeconds(*startupShownAt_));
    }
  }
  RendererDef rdef = def.renderer;
  if (def.headless) {
    // When headless, a positive window size wins over the renderer's own: a window width of 0 with
    // a renderer width of 640 keeps 640.
    rdef.width = def.window.width > 0 ? def.window.width : rdef.width;
    rdef.height = def.window.height > 0 ? def.window.height : rdef.height;
  }
  if (!renderer_.Init(rdef, def.headless ? nullptr : &window_)) {
    renderer_.Shutdown();
    window_.Shutdown();
    return false;
  }
  sprites_.Build(renderer_, rdef.bakeCacheFolder.empty() ? std::string() : rdef.bakeCacheFolder + "/sprites.bake");
  generation_ = ++g_generations;
  initialized_ = true;
  g_current = this;
  UpdateScreenSize();
  return true;
}

void RenderSystem::Shutdown() {
  // Cleared only when it points here, so shutting down an older system leaves a newer one current.
  if (g_current == this) g_current = nullptr;
  if (!initialized_) return;
  initialized_ = false;
  // The sprites are cleared through the renderer, and the renderer deletes GL objects that need
  // the window's context, so the order is sprites, renderer, window.
  sprites_.Clear(renderer_);
  shared_->byColor.clear();
  renderer_.Shutdown();
  window_.Shutdown();
  generation_ = 0;
  startupShownAt_.reset();
  fade_ = StartupFade{};
}

CameraParams RenderSystem::DefaultCamera(int width, int height) {
  CameraParams c;
  c.pixelWidth = width;
  c.pixelHeight = height;
  c.fieldOfView = 40.f;
  c.position = glm::vec3(0.f, 11.f, -9.f);
  // From 11 up and 9 behind the origin towards a ground point 2.5 ahead, the view drops 11 over
  // 11.5 forward, about 44 degrees below the horizon.
  c.rotation = LookRotation(glm::vec3(0.f, 0.f, 2.5f) - c.position);
  c.backgroundColor = Color(214.f / 255.f, 230.f / 255.f, 245.f / 255.f, 1.f);
  return c;
}

void RenderSystem::UpdateScreenSize() {
  if (!initialized_) return;
  const int w = renderer_.ScreenWidth(), h = renderer_.ScreenHeight();
  // A zero width or height keeps the last usable size, and an unchanged size does not call the
  // setter again.
  if (w > 0 && h > 0 && (w != Camera::screenWidth() || h != Camera::screenHeight())) Camera::SetScreenSize(w, h);
}

void RenderSystem::ReleaseOwnMaterials() {
  std::vector<MeshRenderer::OwnMaterial>& released = MeshRenderer::ReleasedMaterials();
  for (const MeshRenderer::OwnMaterial& m : released)
    if (m.generation == generation_) renderer_.DestroySurfaceMaterial(m.id);
  released.clear();
}

// An own material is made on first use in this initialisation and recoloured on each later draw.
// Otherwise the exact colour is looked up in the shared map, whose entries stay until Shutdown, so
// every new colour value takes one more place.
SurfaceMaterialId RenderSystem::MaterialFor(MeshRenderer& r) {
  if (r.hasOwnMaterial()) {
    MeshRenderer::OwnMaterial& own = r.ownMaterial();
    if (own.generation != generation_) {
      own.id = renderer_.CreateSurfaceMaterial(r.color);
      own.generation = generation_;
    } else {
      renderer_.SetSurfaceMaterialColor(own.id, r.color);
    }
    return own.id;
  }
  const ColorKey key = KeyOf(r.color);
  auto it = shared_->byColor.find(key);
  if (it != shared_->byColor.end()) return it->second;
  // An empty id makes the draw fall back on DrawItem::color, which SubmitRenderers fills in for
  // every item.
  if (shared_->byColor.size() >= kMaxSharedMaterials) return SurfaceMaterialId{};
  const SurfaceMaterialId id = renderer_.CreateSurfaceMaterial(r.color);
  shared_->byColor.emplace(key, id);
  return id;
}

void RenderSystem::SubmitRenderers(Scene& scene) {
  for (MeshRenderer* r : MeshRenderer::Enabled()) {
    // The enabled list is not limited to one scene, so renderers of other scenes are skipped here.
    if (&r->gameObject().scene() != &scene) continue;
    DrawItem item;
    item.mesh = renderer_.Primitive(r->shape);
    item.model = r->transform().localToWorldMatrix();
    item.material = MaterialFor(*r);
    item.color = r->color;
    item.flags = (r->castShadows ? kDrawCastShadow : 0u) | (r->receiveShadows ? kDrawReceiveShadow : 0u) |
                 (r->unlit ? kDrawUnlit : 0u);
    if (ForegroundGroup::Contains(r->transform())) item.flags |= kDrawForeground;
    renderer_.Submit(item);
    ++stats_.meshRenderers;
  }
}

void RenderSystem::SubmitWorldLabels(Scene& scene) {
  std::vector<TextLabel*>& labels = scratch_->labels;
  labels.clear();
  scene.FindObjectsOfType<TextLabel>(labels);
  for (TextLabel* label : labels) {
    if (!label->isActiveAndEnabled() || label->text.empty()) continue;
    if (label->gameObject().GetComponent<RectTransform>()) continue;  // UI: drawn with its canvas
    const glm::mat4& m = label->transform().localToWorldMatrix();
    TextStyle style;
    style.face = label->bold ? FontFace::Bold : FontFace::Regular;
    // The length of the matrix's first column is the scale along x, and it alone sizes the text: a
    // fontSize of 36 under a scale of 2 gives 0.72 world units.
    const float scale = glm::length(glm::vec3(m[0]));
    style.size = label->fontSize * 0.01f * scale;
    style.color = label->color;
    style.align = label->align;
    style.verticalAlign = label->verticalAlign;
    style.outlineWidth = label->outlineWidth * 0.01f * scale;
    style.outlineColor = label->outlineColor;
    WorldTextPlacement placement;
    placement.position = glm::vec3(m[3]);
    placement.billboard = true;
    renderer_.DrawWorldText(label->text, placement, style);
    ++stats_.worldLabels;
  }
}

void RenderSystem::RenderScene(Scene& scene) {
  if (!initialized_) return;
  stats_ = RenderSystemStats{};
  UpdateScreenSize();
  // Runs before any submission, so materials given up since the last frame are gone before this
  // frame makes new ones.
  ReleaseOwnMaterials();
  const int width = renderer_.ScreenWidth(), height = renderer_.ScreenHeight();

  if (const Camera* cam = Camera::MainIn(scene)) {
    camera_ = cam->Params();
    // The picture's real size replaces whatever size the camera component reported.
    camera_.pixelWidth = width;
    camera_.pixelHeight = height;
  } else {
    camera_ = DefaultCamera(width, height);
    stats_.defaultCamera = true;
  }
  if (const Light* light = Light::Main(&scene)) {
    light_ = light->Params();
  } else {
    light_ = LightParams{};
    stats_.defaultLight = true;
  }
  // Fog fades into the background, so far floors meet the sky without a seam.
  light_.fogColor = camera_.backgroundColor;

  SubmitRenderers(scene);
  SubmitWorldLabels(scene);
  // The painter reads the items this run produces, so the layout has to come first.
  scratch_->layout.Run(scene);
  scratch_->painter.Draw(scratch_->layout.items(), renderer_, sprites_);
  stats_.uiImages = scratch_->painter.images;
  stats_.uiLabels = scratch_->painter.labels;
  // Effects last: blended world items draw in submission order, and sparkles belong over
  // the pads and bubbles they rise from.
  for (const WorldDrawHook& hook : hooks_) hook(scene, *this, camera_);
  if (fade_.Active()) DrawStartupCover();

  renderer_.RenderFrame(camera_, light_);
  if (!renderer_.IsHeadless()) g_lastDrawn = renderer_.LastFrameStats();
}

// The start-up colour over the whole finished picture, UI included, thinning frame by frame.
void RenderSystem::DrawStartupCover() {
  const Color cover = fade_.Next(SteadySeconds(std::chrono::steady_clock::now()));
  if (cover.a <= 0.f) return;
  // A clip left set by earlier screen drawing would cut the cover down to part of the screen.
  renderer_.ClearScreenClip();
  renderer_.DrawScreenRect(ScreenRect{0.f, 0.f, static_cast<float>(renderer_.ScreenWidth()),
                                      static_cast<float>(renderer_.ScreenHeight())},
                           cover);
}

const RenderStats& RenderSystem::LastDrawnFrame() { return g_lastDrawn; }

void RenderSystem::OnInput() { UpdateScreenSize(); }

void RenderSystem::OnRender() {
  Scene* scene = Scene::Active();
  // Without an active scene nothing is drawn or presented.
  if (!initialized_ || !scene) return;
  RenderScene(*scene);
  Present();
}

}  // namespace eng
