// The renderer's frame: submission queues and RenderFrame (3D pass, image hook, screen pass).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/render/internal/GlApi.h"

#include "platform/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/internal/RendererState.h"
#include "platform/render/Window.h"

namespace eng {
namespace {

// Collects a frame's submissions in shared queues and turns them into one picture. Screen items
// become vertices and batches as they arrive, while world text and quads wait, because billboards
// need the camera that only RenderFrame receives. RenderFrame then draws the 3D scene into one
// target, passes it through the hook or a plain copy into the final target, draws the screen items
// over that and empties the queues. Present must come after it, as it shows that final target.
// Without a GPU the drawing queues stay empty, but submissions are counted and the hook and
// timings still run.
double NowMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// p0 is the lower-left corner and p1 the upper-right, and uv0 belongs to p0. The first value of
// params sets the kind of quad: callers pass 1 for text and plain rectangles and 0 for images, and
// MakeQuadGeometry sets 2 for a radial fill. The second value is the outline width or the fill
// amount.
void PushQuad(std::vector<OverlayVertex>& out, const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& uv0,
              const glm::vec2& uv1, const Color& color, const Color& outline, const glm::vec2& params) {
  const OverlayVertex a{{p0.x, p0.y}, {uv0.x, uv0.y}, color, outline, params, {0.f, 0.f}};
  const OverlayVertex b{{p1.x, p0.y}, {uv1.x, uv0.y}, color, outline, params, {1.f, 0.f}};
  const OverlayVertex c{{p1.x, p1.y}, {uv1.x, uv1.y}, color, outline, params, {1.f, 1.f}};
  const OverlayVertex d{{p0.x, p1.y}, {uv0.x, uv1.y}, color, outline, params, {0.f, 1.f}};
  out.insert(out.end(), {a, b, c, a, c, d});
}

// A sprite quad's corners (lower-left, upper-left, upper-right, lower-right), texture
// coordinates and quad-local coordinates after a linear fill has cut it.
struct QuadGeometry {
  glm::vec3 p[4];
  glm::vec2 uv[4];
  glm::vec2 local[4];
  glm::vec2 params;
};

// False when the fill leaves nothing to draw.
bool MakeQuadGeometry(const SpriteQuad& q, QuadGeometry& g) {
  const float amount = std::clamp(q.fillAmount, 0.f, 1.f);
  // An amount of 0 drops the quad only when a fill is chosen; with QuadFill::None the amount is
  // ignored and the whole quad is drawn.
  if (q.fill != QuadFill::None && amount <= 0.f) return false;
  for (int i = 0; i < 4; ++i) g.p[i] = q.corners[i];
  const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.z, v1 = q.uv.w;
  // v0 is the top of the image, so the lower corners (0 and 3) take v1.
  g.uv[0] = {u0, v1};
  g.uv[1] = {u0, v0};
  g.uv[2] = {u1, v0};
  g.uv[3] = {u1, v1};
  g.local[0] = {0.f, 0.f};
  g.local[1] = {0.f, 1.f};
  g.local[2] = {1.f, 1.f};
  g.local[3] = {1.f, 0.f};
  g.params = glm::vec2(0.f, 0.f);
  // The right edge moves towards the left one, and the texture and local coordinates shrink by the
  // same fraction, so the image is cut and not squeezed. With u0 = 0.2, u1 = 0.6 and amount 0.25,
  // the right edge samples u = 0.3.
  if (q.fill == QuadFill::Horizontal) {
    g.p[2] = g.p[1] + (g.p[2] - g.p[1]) * amount;
    g.p[3] = g.p[0] + (g.p[3] - g.p[0]) * amount;
    g.uv[2].x = g.uv[3].x = u0 + (u1 - u0) * amount;
    g.local[2].x = g.local[3].x = amount;
  } else if (q.fill == QuadFill::Vertical) {
    // The upper edge comes down towards the lower one. With v0 = 0, v1 = 1 and amount 0.25 the
    // upper edge samples v = 0.75, which leaves the bottom quarter of the image.
    g.p[1] = g.p[0] + (g.p[1] - g.p[0]) * amount;
    g.p[2] = g.p[3] + (g.p[2] - g.p[3]) * amount;
    g.uv[1].y = g.uv[2].y = v1 + (v0 - v1) * amount;
    g.local[1].y = g.local[2].y = amount;
  } else if (q.fill == QuadFill::Radial360) {
    // A radial fill keeps all four corners; the amount travels with every vertex, beside the local
    // coordinates that tell where in the quad a point lies.
    g.params = glm::vec2(2.f, amount);
  }
  return true;
}

// The two triangles of a quad, as PushQuad orders them.
constexpr int kQuadOrder[6] = {0, 3, 2, 0, 2, 1};

}  // namespace

// Returns 0 for a handle that is invalid, out of range, dead or of another generation than its
// slot, so an old handle never resolves to a newer texture in the same slot.
uint32_t Renderer::State::GlTexture(TextureId texture) const {
  if (!texture.IsValid() || texture.index >= textures.size()) return 0;
  const TextureRecord& t = textures[texture.index];
  return t.live && t.generation == texture.generation ? t.glTexture : 0;
}

// Extends the last batch when the clip agrees and the texture agrees (0 agrees with anything).
void Renderer::State::AddOverlayBatch(uint32_t texture, uint32_t first, uint32_t count) {
  if (!batches.empty()) {
    OverlayBatch& last = batches.back();
    // The rectangles are compared only while clipping is on, so leftover clip values do not split
    // unclipped batches.
    const bool sameClip = last.clipped == screenClipped &&
                          (!screenClipped || std::equal(screenClip, screenClip + 4, last.clip));
    if (sameClip && (texture == 0 || last.texture == 0 || last.texture == texture)) {
      // A batch holding only text takes on the first real texture that joins it. Text (6
      // vertices), image A (6) and text (6) make one batch of 18 with texture A; an image B after
      // that starts a new batch.
      if (texture) last.texture = texture;
      // Only the count grows, so the new vertices must directly follow the batch's last ones in
      // the overlay. Callers therefore push their vertices first and add the batch straight after.
      last.count += count;
      return;
    }
  }
  OverlayBatch b{texture, first, count, screenClipped, {}};
  std::copy(screenClip, screenClip + 4, b.clip);
  batches.push_back(b);
}

void Renderer::Submit(const DrawItem& item) {
  State& s = *state_;
  // Counted before any check, so the total includes headless submissions and items whose mesh
  // handle is rejected below.
  ++s.submitted;
  if (!s.gpu) return;
  const auto& meshes = s.meshes;
  if (!item.mesh.IsValid() || item.mesh.index >= meshes.size()) return;
  const State::MeshRecord& m = meshes[item.mesh.index];
  if (!m.live || m.generation != item.mesh.generation) return;
  SceneDraw d;
  d.meshSlot = m.gpuSlot;
  d.model = item.model;
  // The colour is read now, so changing the material later in the frame does not affect items
  // already submitted. A valid material wins over the item's own colour.
  d.color = item.material.IsValid() ? GetSurfaceMaterialColor(item.material) : item.color;
  d.flags = item.flags;
  s.draws.push_back(d);
}

void Renderer::DrawWorldText(std::string_view utf8, const WorldTextPlacement& placement, const TextStyle& style) {
  State& s = *state_;
  if (!s.gpu || utf8.empty() || style.size <= 0.f) return;
  State::WorldItem& label = s.worldItems.emplace_back();
  label.text = true;
  label.layer = placement.layer;
  // Labels share one glyph list and remember a start and a count, which stay correct when the list
  // grows and its storage moves.
  label.firstGlyph = s.worldGlyphs.size();
  LayoutText(s.fonts, utf8, style, placement.box, s.worldGlyphs);
  label.glyphCount = s.worldGlyphs.size() - label.firstGlyph;
  label.placement = placement;
  label.color = style.color;
  label.outlineColor = style.outlineColor;
  label.outlineField = OutlineFieldWidth(style);
}

void Renderer::DrawWorldQuad(const SpriteQuad& quad, WorldLayer layer) {
  State& s = *state_;
  if (!s.gpu || quad.color.a <= 0.f) return;
  uint32_t texture = s.whiteTexture;
  // A quad with no texture handle is drawn with the white texture, but a handle that no longer
  // resolves drops the quad.
  if (quad.texture.IsValid() && !(texture = s.GlTexture(quad.texture))) return;
  State::WorldItem& item = s.worldItems.emplace_back();
  item.text = false;
  item.layer = layer;
  item.quad = quad;
  item.glTexture = texture;
}

void Renderer::DrawScreenQuad(const SpriteQuad& quad) {
  State& s = *state_;
  if (!s.gpu || quad.color.a <= 0.f) return;
  uint32_t texture = s.whiteTexture;
  if (quad.texture.IsValid() && !(texture = s.GlTexture(quad.texture))) return;
  QuadGeometry g;
  if (!MakeQuadGeometry(quad, g)) return;
  const auto first = static_cast<uint32_t>(s.overlay.size());
  // Only x and y of the corners are used here; z is dropped.
  for (int k : kQuadOrder)
    s.overlay.push_back({glm::vec2(g.p[k]), g.uv[k], quad.color, Color(0.f), g.params, g.local[k]});
  s.AddOverlayBatch(texture, first, 6);
}

void Renderer::SetScreenClip(const ScreenRect& rect) {
  State& s = *state_;
  s.screenClipped = true;
  // The edges are rounded outwards so partly covered pixels stay inside. With x = 10.4 and width
  // 5.2 the clip runs from 10 to 16, a width of 6. A negative size ends as 0.
  s.screenClip[0] = static_cast<int>(std::floor(rect.x));
  s.screenClip[1] = static_cast<int>(std::floor(rect.y));
  s.screenClip[2] = std::max(0, static_cast<int>(std::ceil(rect.x + rect.width)) - s.screenClip[0]);
  s.screenClip[3] = std::max(0, static_cast<int>(std::ceil(rect.y + rect.height)) - s.screenClip[1]);
}

void Renderer::ClearScreenClip() { state_->screenClipped = false; }

void Renderer::DrawScreenText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) {
  State& s = *state_;
  if (!s.gpu || utf8.empty() || style.size <= 0.f) return;
  s.scratchGlyphs.clear();
  LayoutText(s.fonts, utf8, style, box, s.scratchGlyphs);
  const auto first = static_cast<uint32_t>(s.overlay.size());
  const glm::vec2 params(1.f, OutlineFieldWidth(style));
  for (const GlyphQuad& q : s.scratchGlyphs)
    PushQuad(s.overlay, q.min, q.max, q.uvMin, q.uvMax, style.color, style.outlineColor, params);
  // Texture 0 lets the text join the current batch whatever image it uses, as long as the clip
  // matches.
  s.AddOverlayBatch(0, first, static_cast<uint32_t>(s.overlay.size()) - first);
}

void Renderer::DrawScreenRect(const ScreenRect& rect, const Color& color) {
  State& s = *state_;
  if (!s.gpu) return;
  const auto first = static_cast<uint32_t>(s.overlay.size());
  // Taking a white point of the font atlas lets a plain rectangle go the same way as text, so it
  // needs no texture of its own and does not break a batch.
  const glm::vec2 white = s.fonts.WhiteUv();
  PushQuad(s.overlay, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, white, white, color,
           Color(0.f), glm::vec2(1.f, 0.f));
  s.AddOverlayBatch(0, first, 6);
}

void Renderer::DrawScreenImage(const ScreenRect& rect, TextureId texture, const Color& tint, const glm::vec4& uv) {
  State& s = *state_;
  if (!s.gpu) return;
  if (!texture.IsValid() || texture.index >= s.textures.size()) return;
  const State::TextureRecord& t = s.textures[texture.index];
  if (!t.live || t.generation != texture.generation || !t.glTexture) return;
  const auto first = static_cast<uint32_t>(s.overlay.size());
  // Texture rows are stored top-down, so the rectangle's bottom takes the larger v.
  PushQuad(s.overlay, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, {uv.x, uv.w}, {uv.z, uv.y},
           tint, Color(0.f), glm::vec2(0.f, 0.f));
  s.AddOverlayBatch(t.glTexture, first, 6);
}

void Renderer::RenderFrame(const CameraParams& camera, const LightParams& light) {
  State& s = *state_;
  const double start = NowMilliseconds();
  ++s.frame;
  s.stats = RenderStats{};
  // Copied now because the counter is reset at the end of the frame.
  s.stats.drawItems = s.submitted;
  // Runs headless too, since the hook or the copy below is given both targets either way.
  s.EnsureFrameTargets();
  if (s.gpu) s.timer.Begin(s.frame);

  if (s.gpu) {
    // World labels (glyphs laid out at submission, placed now that the camera is known)
    // and world quads, grouped by layer in drawing order, in submission order within one.
    s.worldVertices.clear();
    s.worldBatches.clear();
    for (const WorldLayer layer :
         {WorldLayer::FloorPicture, WorldLayer::FloorText, WorldLayer::Standing, WorldLayer::OverModels}) {
      // Each layer makes its own pass over all items, which groups them by layer and keeps their
      // submission order without a sort.
      for (const State::WorldItem& item : s.worldItems) {
        if (item.layer != layer) continue;
        const auto first = static_cast<uint32_t>(s.worldVertices.size());
        if (item.text) {
          const glm::quat r = item.placement.billboard ? camera.rotation : item.placement.rotation;
          const glm::vec3 right = r * glm::vec3(1.f, 0.f, 0.f), up = r * glm::vec3(0.f, 1.f, 0.f);
          const glm::vec3 origin = item.placement.position;
          const glm::vec2 params(1.f, item.outlineField);
          for (size_t g = 0; g < item.glyphCount; ++g) {
            const GlyphQuad& q = s.worldGlyphs[item.firstGlyph + g];
            // Glyph corners are offsets in the label's plane, measured from its position along its
            // right and up axes.
            auto at = [&](float x, float y) { return origin + right * x + up * y; };
            const glm::vec2 none(0.f);
            const WorldTextVertex a{at(q.min.x, q.min.y), q.uvMin, item.color, item.outlineColor, params, none};
            const WorldTextVertex b{at(q.max.x, q.min.y), {q.uvMax.x, q.uvMin.y}, item.color, item.outlineColor, params, none};
            const WorldTextVertex c{at(q.max.x, q.max.y), q.uvMax, item.color, item.outlineColor, params, none};
            const WorldTextVertex d{at(q.min.x, q.max.y), {q.uvMin.x, q.uvMax.y}, item.color, item.outlineColor, params, none};
            s.worldVertices.insert(s.worldVertices.end(), {a, b, c, a, c, d});
          }
        } else {
          QuadGeometry g;
          if (!MakeQuadGeometry(item.quad, g)) continue;
          for (int k : kQuadOrder)
            s.worldVertices.push_back({g.p[k], g.uv[k], item.quad.color, Color(0.f), g.params, g.local[k]});
        }
        const auto count = static_cast<uint32_t>(s.worldVertices.size()) - first;
        // A label without glyphs must not open an empty run.
        if (count == 0) continue;
        // Text samples no image; a picture takes a texture slot of the run, or starts a new run.
        WorldBatch* run = s.worldBatches.empty() || s.worldBatches.back().layer != item.layer ? nullptr
                                                                                             : &s.worldBatches.back();
        // Text joins the current run of its layer and uses slot 0. A picture asks the run for a
        // slot, and a negative answer means it cannot take this texture, so a new run begins.
        int slot = item.text || !run ? 0 : run->Use(item.glTexture);
        if (!run || slot < 0) {
          run = &s.worldBatches.emplace_back();
          run->first = first;
          run->layer = item.layer;
          slot = item.text ? 0 : run->Use(item.glTexture);
        }
        run->count += count;
        // Slot 0 needs no write, because the vertices were created without naming an image.
        // Otherwise just the vertices this item added are marked.
        for (size_t v = first; slot > 0 && v < s.worldVertices.size(); ++v)
          s.worldVertices[v].image = static_cast<float>(slot);
      }
    }
    // Every six vertices count as one, so pictures and rectangles are included: 10 glyphs, a
    // rectangle and an image give 12.
    s.stats.glyphs = static_cast<int>(s.worldVertices.size() / 6 + s.overlay.size() / 6);

    State::TargetRecord& scene = *s.Target(s.sceneTarget);
    SceneInput input;
    input.camera = camera;
    input.camera.pixelWidth = scene.width;
    input.camera.pixelHeight = scene.height;
    input.light = light;
    // The pass gets pointers to the queues, not copies, so they must stay unchanged until Render
    // returns.
    input.draws = &s.draws;
    input.text = &s.worldVertices;
    input.textBatches = &s.worldBatches;
    input.atlasTexture = s.atlasTexture;
    input.whiteTexture = s.whiteTexture;
    s.scenePass.Render(input, scene.gpu, s.stats);
  }

  if (s.hook)
    s.hook(s.sceneTarget, s.finalTarget);
  else
    Blit(s.sceneTarget, s.finalTarget);

  if (s.gpu) {
    State::TargetRecord& picture = *s.Target(s.finalTarget);
    // The hook may leave another framebuffer bound, so the final target is bound again before the
    // screen items are drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, picture.gpu.framebuffer);
    s.overlayPass.Render(s.overlay, s.batches, s.atlasTexture, picture.width, picture.height, s.stats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.hasPicture = true;
    // Debug and CI builds check every frame, where a fault should fail the tests; a release
    // build checks only the first frames, since glGetError waits for the GPU (in a browser for
    // the GPU process, about a millisecond).
#if defined(NDEBUG)
    const bool checkErrors = s.frame < 120;
#else
    const bool checkErrors = !ENG_GL_ES || s.frame < 120;
#endif
    // After the first reported error the check stops, so a fault that repeats every frame is
    // logged once.
    const GLenum error = checkErrors && !s.reportedGlError ? glGetError() : GL_NO_ERROR;
    if (error != GL_NO_ERROR) {
      Log::Error("OpenGL error " + std::to_string(error) + " in frame " + std::to_string(s.frame));
      s.reportedGlError = true;
    }
  }

  s.CollectTemporaries();
  // World items index into the glyph list and batches into the overlay vertices, so each pair has
  // to be emptied together.
  s.draws.clear();
  s.worldGlyphs.clear();
  s.worldItems.clear();
  s.overlay.clear();
  s.batches.clear();
  s.screenClipped = false;
  s.submitted = 0;

  // Covers RenderFrame only; time spent on submissions and in Present is not included.
  const double cpu = NowMilliseconds() - start;
  if (s.gpu) {
    s.timer.End(cpu);
    s.finishedTimings.clear();
    s.timer.Collect(s.finishedTimings);
  } else {
    FrameTiming t;
    t.frame = s.frame;
    t.cpuFrameTime = cpu;
    // Headless, the list holds exactly this frame, with its CPU time only.
    s.finishedTimings.assign(1, t);
  }
  s.RecordTimings(s.finishedTimings);
}

void Renderer::Present() {
  State& s = *state_;
  // Nothing is shown before the first RenderFrame has produced a picture, nor for an offscreen
  // window.
  if (!s.gpu || !s.window || s.window->IsOffscreen() || !s.hasPicture) return;
  State::TargetRecord* picture = s.Target(s.finalTarget);
  if (!picture || picture->window) return;  // drawn straight into the window
  s.blitPass.Copy({picture->gpu.texture, picture->width, picture->height, 0, s.window->Width(), s.window->Height()});
}

}  // namespace eng
