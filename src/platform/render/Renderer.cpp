// The renderer's lifetime and resources: meshes, materials, textures, targets, shaders,
// timings and read-back.
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/render/internal/GlApi.h"
#include <stb_image_write.h>

#include "platform/Log.h"
#include "platform/render/MipChain.h"
#include "platform/render/MeshDetail.h"
#include "platform/render/internal/RendererState.h"
#include "platform/render/Window.h"

namespace eng {
namespace {

// Keeps what the renderer owns between frames and hands out small ids for it. Meshes, materials
// and textures sit in reusable slots whose generation rises with each reuse, so an id kept past
// its item's destruction stops matching. Render targets are numbered by slot plus one and have no
// generation. All of it lives in one State, which Init fills and Shutdown replaces with a fresh
// one. Without an open window the gpu flag is false: ids, sizes and temporaries are still tracked,
// but no GL call is made.
constexpr size_t kKeptTimings = 16;
constexpr uint64_t kTemporaryLifetimeFrames = 30;
constexpr int kFirstShadowMapSize = 256;  // the scene pass's smallest

// Takes the lowest free slot, or grows the list. A slot last used at generation 1 comes back at 2,
// so an old id holding 1 no longer matches. The other fields keep the previous occupant's values,
// and the caller has to set them. Growing may move the records, so no reference to one may be held
// across this call.
template <class Record>
uint32_t AllocateRecord(std::vector<Record>& records) {
  uint32_t i = 0;
  while (i < records.size() && records[i].live) ++i;
  if (i == records.size()) records.emplace_back();
  records[i].live = true;
  records[i].generation = records[i].generation + 1;
  return i;
}

template <class Record, class Id>
Record* FindRecord(std::vector<Record>& records, Id id) {
  if (!id.IsValid() || id.index >= records.size()) return nullptr;
  Record& r = records[id.index];
  return r.live && r.generation == id.generation ? &r : nullptr;
}

}  // namespace

// Converts an outline width to distance-field units. Only its ratio to the text size counts: 2 at
// size 40 equals 0.05 at size 1. An outline that spans the whole field margin in bake pixels would
// come to 128 / 255, about 0.5, and is cut to 0.45. The early return also keeps a zero size out of
// the division.
float OutlineFieldWidth(const TextStyle& style) {
  if (style.outlineWidth <= 0.f || style.size <= 0.f) return 0.f;
  const float bakePixels = style.outlineWidth / style.size * Font::kBakeSize;
  const float field = bakePixels * (128.f / static_cast<float>(Font::kFieldMargin)) / 255.f;
  return std::min(field, 0.45f);
}

// ---------------------------------------------------------------------------------------
// State helpers

int Renderer::State::ScreenWidth() const { return window ? window->Width() : headlessWidth; }
int Renderer::State::ScreenHeight() const { return window ? window->Height() : headlessHeight; }

// The id is the slot index plus one, which leaves 0 for "none". With no generation to check, an id
// kept after its target was destroyed finds whatever took the slot next. The pointer is good only
// until NewTarget grows the list.
Renderer::State::TargetRecord* Renderer::State::Target(RenderTexture t) {
  if (t.id == 0 || t.id > targets.size()) return nullptr;
  TargetRecord& r = targets[t.id - 1];
  return r.live ? &r : nullptr;
}

Renderer::State::TargetRecord& Renderer::State::NewTarget(int width, int height, uint32_t& id) {
  size_t i = 0;
  while (i < targets.size() && targets[i].live) ++i;
  if (i == targets.size()) targets.emplace_back();
  TargetRecord& r = targets[i];
  // Wipes the previous occupant's state, flags included. Any GPU storage must already have been
  // released through DestroyTarget, since its handles are lost here.
  r = TargetRecord{};
  r.live = true;
  r.width = std::max(width, 1);
  r.height = std::max(height, 1);
  // Counts as used now, so a new temporary does not look long idle to CollectTemporaries.
  r.lastUsedFrame = frame;
  id = static_cast<uint32_t>(i + 1);
  return r;
}

// Only a target with depth gets the tier's multisampling; the others ask for 0 samples. Without a
// GPU the record still carries its size, so image-processing code can run on it.
RenderTexture Renderer::State::CreateTarget(int width, int height, bool temporary, bool withDepth, int reserveWidth,
                                           int reserveHeight) {
  uint32_t id = 0;
  TargetRecord& r = NewTarget(width, height, id);
  r.temporary = temporary;
  if (gpu)
    gl::CreateColorTarget(r.gpu, r.width, r.height, withDepth, withDepth ? def.quality.msaaSamples : 0, reserveWidth,
                          reserveHeight);
  return RenderTexture{id, r.width, r.height};
}

RenderTexture Renderer::State::WindowTarget(int width, int height) {
  uint32_t id = 0;
  TargetRecord& r = NewTarget(width, height, id);
  r.window = true;  // no storage: framebuffer 0 is the window's
  return RenderTexture{id, r.width, r.height};
}

// True when frames can be drawn straight into the window. An offscreen context, or a definition
// that keeps the picture, needs a texture of its own instead.
bool Renderer::State::DirectPicture() const { return gpu && window && !window->IsOffscreen() && !def.keepPicture; }

void Renderer::State::DestroyTarget(uint32_t id) {
  if (id == 0 || id > targets.size()) return;
  TargetRecord& r = targets[id - 1];
  if (gpu) gl::DestroyColorTarget(r.gpu);
  // The slot is emptied but stays in the list, because the ids of later targets are positions in
  // it.
  r = TargetRecord{};
}

// Storage follows the quality in force at the frame, so nothing is allocated for a tier that
// is set and replaced before the first frame (the renderer starts at high's settings).
// A multisampled scene target is made for the top of the tier's render-scale range, so the
// steps of dynamic resolution remake only its resolved texture: the multisampled buffers
// (four times the picture's colour and depth at high) are never made twice over, and a
// step never waits for their allocation.
void Renderer::State::EnsureFrameTargets() {
  if (gpu) scenePass.SetShadowMapSize(def.quality.shadowMapSize);
  const int w = std::max(ScreenWidth(), 1), h = std::max(ScreenHeight(), 1);
  const auto scaled = [](int size, float scale) {
    // Rounds up, with a small allowance so that float error does not add a pixel: 1081 at 0.5
    // gives 541, while a product of 1248.0001 stays 1248.
    return static_cast<int>(std::ceil(static_cast<float>(size) * scale - 1e-3f));
  };
  const int sw = scaled(w, widthScale), sh = scaled(h, heightScale);
  const bool direct = DirectPicture();
  const TargetRecord* picture = Target(finalTarget);
  // The picture is remade when the screen size changes, or when it has to switch between the
  // window itself and a texture.
  if (!picture || picture->width != w || picture->height != h || picture->window != direct) {
    DestroyTarget(finalTarget.id);
    finalTarget = direct ? WindowTarget(w, h) : CreateTarget(w, h, false, false);
  }
  if (!sceneTarget.IsValid() || sceneTarget.width != sw || sceneTarget.height != sh) {
    const float top = def.quality.maxRenderScale;
    // For a 1920 x 1080 screen at high this reserves the full size, so a step to 0.75 only needs a
    // 1440 x 810 resolved texture. ResizeBuffers accepts scales above the tier's top, and taking
    // the larger of the two keeps the reserve from being smaller than the target.
    const int reserveWidth = scaled(w, std::max(top, widthScale)), reserveHeight = scaled(h, std::max(top, heightScale));
    // Kept while it fits the new size and is no larger than the top for this screen (a
    // smaller window makes it again).
    TargetRecord* scene = Target(sceneTarget);
    if (scene && gpu && scene->gpu.msaaWidth <= reserveWidth && scene->gpu.msaaHeight <= reserveHeight &&
        gl::ResizeColorTexture(scene->gpu, sw, sh)) {
      // The size is kept both in the record and in the handle; the handle's copy is the one
      // compared on the next frame, so both must change together.
      scene->width = sceneTarget.width = sw;
      scene->height = sceneTarget.height = sh;
    } else {
      DestroyTarget(sceneTarget.id);
      sceneTarget = CreateTarget(sw, sh, false, true, reserveWidth, reserveHeight);
    }
  }
}

// Frees temporaries that have lain unused. One still marked in use is kept however old it is, and
// the warning about it is logged once per State, not every frame.
void Renderer::State::CollectTemporaries() {
  for (size_t i = 0; i < targets.size(); ++i) {
    TargetRecord& r = targets[i];
    if (!r.live || !r.temporary) continue;
    if (r.inUse && !warnedUnreleased) {
      Log::Warning("a temporary render target was not released in the frame that took it");
      warnedUnreleased = true;
    }
    // A target last used in frame 100 is still there in frame 130 and goes in frame 131.
    if (!r.inUse && frame - r.lastUsedFrame > kTemporaryLifetimeFrames) DestroyTarget(static_cast<uint32_t>(i + 1));
  }
}

// The kept timings and one frame's arrivals fit the storage reserved at Init, so a
// steady frame records its timings without allocating.
void Renderer::State::RecordTimings(const std::vector<FrameTiming>& finished) {
  timings.insert(timings.end(), finished.begin(), finished.end());
  // Drops from the front, where the oldest are: 16 kept and 3 new make 19, so the first 3 go.
  if (timings.size() > kKeptTimings)
    timings.erase(timings.begin(), timings.begin() + static_cast<long>(timings.size() - kKeptTimings));
}

// ---------------------------------------------------------------------------------------
// Lifetime

Renderer::Renderer() : state_(std::make_unique<State>()) {}
Renderer::~Renderer() { Shutdown(); }

// A null or closed window means headless. Any earlier initialisation is shut down first, which
// also invalidates its ids and shader pointers.
bool Renderer::Init(const RendererDef& def, Window* window) {
  Shutdown();
  State& s = *state_;
  s.def = def;
  s.window = window && window->IsOpen() ? window : nullptr;
  s.gpu = s.window != nullptr;
  s.headlessWidth = std::max(def.width, 1);
  s.headlessHeight = std::max(def.height, 1);
  // Set before the GPU passes are tried, so a Shutdown after a failed Init still releases what was
  // created.
  s.initialized = true;
  // Fonts are loaded in both modes; only the atlas texture further down needs the GPU.
  s.fonts.Load(FontLibrary::DefaultPath(FontFace::Regular), FontLibrary::DefaultPath(FontFace::Bold), s.gpu,
               def.bakeCacheFolder.empty() ? std::string() : def.bakeCacheFolder + "/fonts.bake");

  bool ok = true;
  if (s.gpu) {
    if (!def.bakeCacheFolder.empty()) s.programs.Open(def.bakeCacheFolder + "/programs.bake");
    // Has to come before the passes are initialised, so that the programs they build can go
    // through the cache.
    gl::SetProgramCache(&s.programs);
    // The shadow map starts at the smallest size and takes the quality's at the first frame.
    ok = s.scenePass.Init(kFirstShadowMapSize) && s.overlayPass.Init() && s.blitPass.Init();
    s.scenePass.SetShadowFilterTaps(def.quality.shadowFilterTaps);
    s.timer.Init();
    s.timings.reserve(2 * kKeptTimings);
    s.finishedTimings.reserve(kKeptTimings);
    if (s.fonts.AtlasWidth() > 0) {
      glGenTextures(1, &s.atlasTexture);
      glBindTexture(GL_TEXTURE_2D, s.atlasTexture);
      // The atlas has one byte per texel and no padding between rows. The default alignment of 4
      // would misread any width that is not a multiple of 4: rows of 1022 bytes would be read as
      // 1024.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, s.fonts.AtlasWidth(), s.fonts.AtlasHeight(), 0, GL_RED,
                   GL_UNSIGNED_BYTE, s.fonts.AtlasPixels().data());
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      // Only level 0 is uploaded. GL's default minifying filter expects a full mipmap chain, and
      // without this line the atlas would be incomplete and could not be sampled.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // Must follow the upload above, which reads these pixels.
      s.fonts.ReleaseAtlasPixels();
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    // Multiplying by white leaves a colour unchanged, so one textured path can serve plain quads
    // as well.
    glGenTextures(1, &s.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A failed pass does not stop the setup: the meshes below are still registered and the caller
    // gets false. RenderSystem::Init answers that by calling Shutdown.
    if (!ok) Log::Error("the renderer could not set up its GPU passes");
  }
  for (int i = 0; i < kPrimitiveShapeCount; ++i) {
    const auto shape = static_cast<PrimitiveShape>(i);
    s.primitives[i] = CreateMesh(MakePrimitive(shape));
    // The round shapes' coarser cuts live in the 3D pass only: each draw picks its own.
    if (!s.gpu || !HasDetailLevels(shape)) continue;
    // Level 0 is the mesh CreateMesh has just added to the scene pass. The coarser ones are added
    // directly and get no MeshId, so DestroyMesh cannot reach them.
    uint32_t levels[kDetailLevels] = {s.meshes[s.primitives[i].index].gpuSlot};
    for (int l = 1; l < kDetailLevels; ++l) levels[l] = s.scenePass.AddMesh(MakePrimitive(shape, l));
    s.scenePass.SetDetailLevels(levels[0], levels, shape == PrimitiveShape::Sphere);
  }
  return ok;
}

// The GL deletions need the window's context, so the window has to outlive this call. Calling it
// again, or before Init, does nothing.
void Renderer::Shutdown() {
  State& s = *state_;
  if (!s.initialized) return;
  if (s.gpu) {
    for (size_t i = 0; i < s.targets.size(); ++i) s.DestroyTarget(static_cast<uint32_t>(i + 1));
    for (auto& t : s.textures)
      if (t.live && t.glTexture) glDeleteTextures(1, &t.glTexture);
    if (s.atlasTexture) glDeleteTextures(1, &s.atlasTexture);
    if (s.whiteTexture) glDeleteTextures(1, &s.whiteTexture);
    s.scenePass.Shutdown();
    s.overlayPass.Shutdown();
    s.blitPass.Shutdown();
    s.timer.Shutdown();
    // The program cache is written out before it is closed.
    s.programs.Save();
    s.programs.Close();
  }
  // Drops everything at once: ids, fonts, timings, the image hook and the shaders that LoadShader
  // returned pointers to. A hook set before the first Init survives, because an uninitialised
  // Shutdown returns earlier.
  state_ = std::make_unique<State>();
}

bool Renderer::IsHeadless() const { return !state_->gpu; }

std::string Renderer::DriverName() const {
  if (!state_->gpu) return {};
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}
int Renderer::ScreenWidth() const { return state_->ScreenWidth(); }
int Renderer::ScreenHeight() const { return state_->ScreenHeight(); }

// Ignored while a window supplies the size, and for sizes that are not positive.
void Renderer::SetHeadlessScreenSize(int width, int height) {
  if (state_->window || width <= 0 || height <= 0) return;
  state_->headlessWidth = width;
  state_->headlessHeight = height;
}

// ---------------------------------------------------------------------------------------
// Meshes, materials, textures

MeshId Renderer::Primitive(PrimitiveShape shape) const { return state_->primitives[static_cast<int>(shape)]; }

// Headless meshes get a valid id too, with slot 0 standing in for the scene pass's number.
MeshId Renderer::CreateMesh(const MeshData& mesh) {
  State& s = *state_;
  const uint32_t i = AllocateRecord(s.meshes);
  s.meshes[i].gpuSlot = s.gpu ? s.scenePass.AddMesh(mesh) : 0;
  return MeshId{i, s.meshes[i].generation};
}

// A stale or already destroyed id is ignored. Clearing the live flag is enough to retire the id;
// the generation rises when the slot is next taken.
void Renderer::DestroyMesh(MeshId mesh) {
  State& s = *state_;
  State::MeshRecord* r = FindRecord(s.meshes, mesh);
  if (!r) return;
  if (s.gpu) s.scenePass.RemoveMesh(r->gpuSlot);
  r->live = false;
}

SurfaceMaterialId Renderer::CreateSurfaceMaterial(const Color& color) {
  State& s = *state_;
  const uint32_t i = AllocateRecord(s.materials);
  s.materials[i].color = color;
  return SurfaceMaterialId{i, s.materials[i].generation};
}

// A stale source reads as white, so its clone is a new white material, not an error.
SurfaceMaterialId Renderer::CloneSurfaceMaterial(SurfaceMaterialId source) {
  return CreateSurfaceMaterial(GetSurfaceMaterialColor(source));
}

void Renderer::SetSurfaceMaterialColor(SurfaceMaterialId material, const Color& color) {
  if (State::MaterialRecord* r = FindRecord(state_->materials, material)) r->color = color;
}

Color Renderer::GetSurfaceMaterialColor(SurfaceMaterialId material) const {
  const State::MaterialRecord* r = FindRecord(state_->materials, material);
  return r ? r->color : Color(1.f);
}

void Renderer::DestroySurfaceMaterial(SurfaceMaterialId material) {
  if (State::MaterialRecord* r = FindRecord(state_->materials, material)) r->live = false;
}

// Makes a mipmapped texture. Missing pixels, a zero size or a headless renderer still give a valid
// id, but with no GL texture behind it. The first row passed in lands at v = 0.
TextureId Renderer::CreateTexture(int width, int height, const uint8_t* rgbaTopDown) {
  State& s = *state_;
  const uint32_t i = AllocateRecord(s.textures);
  s.textures[i].glTexture = 0;
  if (s.gpu && width > 0 && height > 0 && rgbaTopDown) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaTopDown);
    // The smaller levels are averaged here: a driver's own mipmap generation may compile
    // shaders on first use (a software rasteriser spends a tenth of a second on it at start).
    std::vector<uint8_t> level, next;
    // Goes on until both sides are 1, since the trilinear filter set below needs the whole chain:
    // 5 x 2 is followed by 2 x 1 and then 1 x 1.
    for (int lod = 1, w = width, h = height; w > 1 || h > 1; ++lod) {
      // The first step reads the caller's pixels, later ones the level before. Writing to a second
      // buffer and swapping keeps input and output apart.
      HalveRgba(w, h, lod == 1 ? rgbaTopDown : level.data(), next);
      level.swap(next);
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
      glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    s.textures[i].glTexture = tex;
  }
  return TextureId{i, s.textures[i].generation};
}

void Renderer::DestroyTexture(TextureId texture) {
  State::TextureRecord* r = FindRecord(state_->textures, texture);
  if (!r) return;
  if (r->glTexture) glDeleteTextures(1, &r->glTexture);
  r->glTexture = 0;
  r->live = false;
}

// ---------------------------------------------------------------------------------------
// Image processing resources

void Renderer::SetImageHook(ImageHook hook) { state_->hook = std::move(hook); }

// Reuses an idle temporary of exactly this size before making a new one. A reused target still
// holds its last user's picture, so the caller must overwrite it or clear it. Sizes below 1 become
// 1.
RenderTexture Renderer::GetTemporary(int width, int height) {
  State& s = *state_;
  width = std::max(width, 1);
  height = std::max(height, 1);
  for (size_t i = 0; i < s.targets.size(); ++i) {
    State::TargetRecord& r = s.targets[i];
    if (r.live && r.temporary && !r.inUse && r.width == width && r.height == height) {
      r.inUse = true;
      r.lastUsedFrame = s.frame;
      return RenderTexture{static_cast<uint32_t>(i + 1), width, height};
    }
  }
  const RenderTexture t = s.CreateTarget(width, height, true, false);
  s.targets[t.id - 1].inUse = true;
  return t;
}

// The idle time counts from the release. Release a target once: after GetTemporary has handed it
// out again, a second release would free it under its new holder.
void Renderer::ReleaseTemporary(RenderTexture texture) {
  State::TargetRecord* r = state_->Target(texture);
  if (r && r->temporary) {
    r->inUse = false;
    r->lastUsedFrame = state_->frame;
  }
}

int Renderer::TemporariesInUse() const {
  int n = 0;
  for (const auto& r : state_->targets) n += (r.live && r.temporary && r.inUse) ? 1 : 0;
  return n;
}

int Renderer::TemporariesAllocated() const {
  int n = 0;
  for (const auto& r : state_->targets) n += (r.live && r.temporary) ? 1 : 0;
  return n;
}

void Renderer::Blit(RenderTexture source, RenderTexture destination) {
  State& s = *state_;
  if (!s.gpu) return;
  State::TargetRecord* src = s.Target(source);
  State::TargetRecord* dst = s.Target(destination);
  // GL leaves the result undefined when a texture is read while it is being drawn to, so a copy
  // onto itself is skipped, as are stale ids.
  if (!src || !dst || src == dst) return;
  s.blitPass.Copy({src->gpu.texture, src->width, src->height, dst->gpu.framebuffer, dst->width, dst->height});
}

void Renderer::Blit(RenderTexture source, RenderTexture destination, const Material& material) {
  State& s = *state_;
  if (!s.gpu) return;
  State::TargetRecord* src = s.Target(source);
  State::TargetRecord* dst = s.Target(destination);
  if (!src || !dst || src == dst) return;
  s.blitPass.Pass({src->gpu.texture, src->width, src->height, dst->gpu.framebuffer, dst->width, dst->height},
                  material);
}

// Each path is read once and then served from memory, so later edits to the file are not seen
// until the renderer is set up again. A failed read is not remembered: the next call tries again
// and logs again. The pointer stays good until Shutdown, because the list holds the shaders by
// unique_ptr and may grow without moving them.
const Shader* Renderer::LoadShader(const std::string& path) {
  State& s = *state_;
  for (const auto& shader : s.shaders)
    if (shader->Name() == path) return shader.get();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("cannot read shader " + path);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  s.shaders.push_back(std::make_unique<Shader>(path, text.str()));
  return s.shaders.back().get();
}

// Only stores the scales; the scene target follows at the next EnsureFrameTargets. The clamp is
// fixed and not the tier's own range, so 0.3 becomes 0.5 in any tier.
void Renderer::ResizeBuffers(float widthScale, float heightScale) {
  state_->widthScale = std::clamp(widthScale, 0.5f, 1.f);
  state_->heightScale = std::clamp(heightScale, 0.5f, 1.f);
}

float Renderer::WidthScaleFactor() const { return state_->widthScale; }
float Renderer::HeightScaleFactor() const { return state_->heightScale; }

void Renderer::SetQuality(const RenderQuality& quality) {
  State& s = *state_;
  // Compared before the new quality overwrites the old. Sample count and top scale decide the
  // multisampled storage, while the shadow map size is picked up by EnsureFrameTargets.
  const bool storageChanged = quality.msaaSamples != s.def.quality.msaaSamples ||
                              quality.maxRenderScale != s.def.quality.maxRenderScale;
  s.def.quality = quality;
  if (!s.gpu) return;
  s.scenePass.SetShadowFilterTaps(quality.shadowFilterTaps);
  if (storageChanged && s.sceneTarget.IsValid()) {
    s.DestroyTarget(s.sceneTarget.id);
    // The emptied handle makes the next EnsureFrameTargets build the target anew, as when high's 4
    // samples become medium's 2.
    s.sceneTarget = RenderTexture{};
  }
}

const RenderQuality& Renderer::Quality() const { return state_->def.quality; }

// ---------------------------------------------------------------------------------------
// Timing and read-back

void Renderer::CaptureFrameTimings() {
  State& s = *state_;
  // Copied in reverse, so the newest frame comes first. GetLatestTimings reads this snapshot,
  // which later frames leave alone until the next capture.
  s.captured.assign(s.timings.rbegin(), s.timings.rend());
}

int Renderer::GetLatestTimings(int count, FrameTiming* out) const {
  const State& s = *state_;
  // The caller's array must hold as many entries as it asks for. A negative count copies nothing
  // and returns 0.
  const int n = std::min(count, static_cast<int>(s.captured.size()));
  for (int i = 0; i < n; ++i) out[i] = s.captured[static_cast<size_t>(i)];
  return std::max(n, 0);
}

// Fails when headless, before there is a picture, or when the final target is gone; the output is
// left untouched then.
bool Renderer::ReadPixels(PixelImage& out) const {
  State& s = *state_;
  State::TargetRecord* r = s.Target(s.finalTarget);
  if (!s.gpu || !s.hasPicture || !r) return false;
  out.width = r->width;
  out.height = r->height;
  out.rgba.resize(static_cast<size_t>(r->width) * static_cast<size_t>(r->height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, r->gpu.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, r->width, r->height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Whatever alpha the drawing left behind is replaced, so a saved picture is opaque.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool Renderer::SaveScreenshotPNG(const std::string& path) const {
  PixelImage image;
  if (!ReadPixels(image)) {
    Log::Error("no picture to save as " + path + (state_->gpu ? "" : " (running headless)"));
    return false;
  }
  return WritePNG(path, image);
}

// Expects four bytes per pixel for the full size, rows bottom-up. PNG stores the top row first, so
// the rows are turned over: in a picture 3 high, row 0 goes to row 2.
bool WritePNG(const std::string& path, const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  const size_t stride = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> topDown(image.rgba.size());
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.rgba.begin() + static_cast<long>(static_cast<size_t>(y) * stride), stride,
                topDown.begin() + static_cast<long>(static_cast<size_t>(image.height - 1 - y) * stride));
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, topDown.data(), static_cast<int>(stride))) {
    Log::Error("cannot write " + path);
    return false;
  }
  return true;
}

const FontLibrary& Renderer::Fonts() const { return state_->fonts; }
const RenderStats& Renderer::LastFrameStats() const { return state_->stats; }

}  // namespace eng
