// The renderer's frame: submission queues and RenderFrame (3D pass, image hook, screen pass).
#include <chrono>
#include <string>

#include <epoxy/gl.h>

#include "platform/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererState.h"
#include "platform/render/Window.h"

namespace eng {
namespace {

double NowMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PushQuad(std::vector<OverlayVertex>& out, const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& uv0,
              const glm::vec2& uv1, const Color& color, const Color& outline, const glm::vec2& params) {
  const OverlayVertex a{{p0.x, p0.y}, {uv0.x, uv0.y}, color, outline, params};
  const OverlayVertex b{{p1.x, p0.y}, {uv1.x, uv0.y}, color, outline, params};
  const OverlayVertex c{{p1.x, p1.y}, {uv1.x, uv1.y}, color, outline, params};
  const OverlayVertex d{{p0.x, p1.y}, {uv0.x, uv1.y}, color, outline, params};
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Extends the last batch when the texture agrees (0 agrees with anything).
void AddToBatch(std::vector<OverlayBatch>& batches, uint32_t texture, uint32_t first, uint32_t count) {
  if (!batches.empty()) {
    OverlayBatch& last = batches.back();
    if (texture == 0 || last.texture == 0 || last.texture == texture) {
      if (texture) last.texture = texture;
      last.count += count;
      return;
    }
  }
  batches.push_back({texture, first, count});
}

}  // namespace

void Renderer::Submit(const DrawItem& item) {
  State& s = *state_;
  ++s.submitted;
  if (!s.gpu) return;
  const auto& meshes = s.meshes;
  if (!item.mesh.IsValid() || item.mesh.index >= meshes.size()) return;
  const State::MeshRecord& m = meshes[item.mesh.index];
  if (!m.live || m.generation != item.mesh.generation) return;
  SceneDraw d;
  d.meshSlot = m.gpuSlot;
  d.model = item.model;
  d.color = item.material.IsValid() ? GetSurfaceMaterialColor(item.material) : item.color;
  d.flags = item.flags;
  s.draws.push_back(d);
}

void Renderer::DrawWorldText(std::string_view utf8, const WorldTextPlacement& placement, const TextStyle& style) {
  State& s = *state_;
  if (!s.gpu || utf8.empty() || style.size <= 0.f) return;
  State::WorldLabel label;
  label.firstGlyph = s.worldGlyphs.size();
  LayoutText(s.fonts, utf8, style, ScreenRect{}, s.worldGlyphs);
  label.glyphCount = s.worldGlyphs.size() - label.firstGlyph;
  label.placement = placement;
  label.color = style.color;
  label.outlineColor = style.outlineColor;
  label.outlineField = OutlineFieldWidth(style);
  s.worldLabels.push_back(label);
}

void Renderer::DrawScreenText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) {
  State& s = *state_;
  if (!s.gpu || utf8.empty() || style.size <= 0.f) return;
  s.scratchGlyphs.clear();
  LayoutText(s.fonts, utf8, style, box, s.scratchGlyphs);
  const auto first = static_cast<uint32_t>(s.overlay.size());
  const glm::vec2 params(1.f, OutlineFieldWidth(style));
  for (const GlyphQuad& q : s.scratchGlyphs)
    PushQuad(s.overlay, q.min, q.max, q.uvMin, q.uvMax, style.color, style.outlineColor, params);
  AddToBatch(s.batches, 0, first, static_cast<uint32_t>(s.overlay.size()) - first);
}

void Renderer::DrawScreenRect(const ScreenRect& rect, const Color& color) {
  State& s = *state_;
  if (!s.gpu) return;
  const auto first = static_cast<uint32_t>(s.overlay.size());
  const glm::vec2 white = s.fonts.WhiteUv();
  PushQuad(s.overlay, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, white, white, color,
           Color(0.f), glm::vec2(1.f, 0.f));
  AddToBatch(s.batches, 0, first, 6);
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
  AddToBatch(s.batches, t.glTexture, first, 6);
}

void Renderer::RenderFrame(const CameraParams& camera, const LightParams& light) {
  State& s = *state_;
  const double start = NowMilliseconds();
  ++s.frame;
  s.stats = RenderStats{};
  s.stats.drawItems = s.submitted;
  s.EnsureFrameTargets();
  if (s.gpu) s.timer.Begin(s.frame);

  if (s.gpu) {
    // World labels: glyphs laid out at submission, placed in the world now that the
    // camera is known. Depth-tested labels first, the ones drawn over everything last.
    s.worldVertices.clear();
    size_t tested = 0;
    for (int pass = 0; pass < 2; ++pass) {
      for (const State::WorldLabel& label : s.worldLabels) {
        if (label.placement.depthTest != (pass == 0)) continue;
        const glm::quat r = label.placement.billboard ? camera.rotation : label.placement.rotation;
        const glm::vec3 right = r * glm::vec3(1.f, 0.f, 0.f), up = r * glm::vec3(0.f, 1.f, 0.f);
        const glm::vec3 origin = label.placement.position;
        const glm::vec2 params(1.f, label.outlineField);
        for (size_t g = 0; g < label.glyphCount; ++g) {
          const GlyphQuad& q = s.worldGlyphs[label.firstGlyph + g];
          auto at = [&](float x, float y) { return origin + right * x + up * y; };
          const WorldTextVertex a{at(q.min.x, q.min.y), q.uvMin, label.color, label.outlineColor, params};
          const WorldTextVertex b{at(q.max.x, q.min.y), {q.uvMax.x, q.uvMin.y}, label.color, label.outlineColor, params};
          const WorldTextVertex c{at(q.max.x, q.max.y), q.uvMax, label.color, label.outlineColor, params};
          const WorldTextVertex d{at(q.min.x, q.max.y), {q.uvMin.x, q.uvMax.y}, label.color, label.outlineColor, params};
          s.worldVertices.insert(s.worldVertices.end(), {a, b, c, a, c, d});
        }
      }
      if (pass == 0) tested = s.worldVertices.size();
    }
    s.stats.glyphs = static_cast<int>(s.worldVertices.size() / 6 + s.overlay.size() / 6);

    State::TargetRecord& scene = *s.Target(s.sceneTarget);
    SceneInput input;
    input.camera = camera;
    input.camera.pixelWidth = scene.width;
    input.camera.pixelHeight = scene.height;
    input.light = light;
    input.draws = &s.draws;
    input.text = &s.worldVertices;
    input.depthTestedTextVertices = tested;
    input.atlasTexture = s.atlasTexture;
    s.scenePass.Render(input, scene.gpu, s.stats);
  }

  if (s.hook)
    s.hook(s.sceneTarget, s.finalTarget);
  else
    Blit(s.sceneTarget, s.finalTarget);

  if (s.gpu) {
    State::TargetRecord& picture = *s.Target(s.finalTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.gpu.framebuffer);
    s.overlayPass.Render(s.overlay, s.batches, s.atlasTexture, picture.width, picture.height, s.stats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.hasPicture = true;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !s.reportedGlError) {
      Log::Error("OpenGL error " + std::to_string(error) + " in frame " + std::to_string(s.frame));
      s.reportedGlError = true;
    }
  }

  s.CollectTemporaries();
  s.draws.clear();
  s.worldGlyphs.clear();
  s.worldLabels.clear();
  s.overlay.clear();
  s.batches.clear();
  s.submitted = 0;

  const double cpu = NowMilliseconds() - start;
  if (s.gpu) {
    s.timer.End(cpu);
    s.finishedTimings.clear();
    s.timer.Collect(s.finishedTimings);
  } else {
    FrameTiming t;
    t.frame = s.frame;
    t.cpuFrameTime = cpu;
    s.finishedTimings.assign(1, t);
  }
  s.RecordTimings(s.finishedTimings);
}

void Renderer::Present() {
  State& s = *state_;
  if (!s.gpu || !s.window || s.window->IsOffscreen() || !s.hasPicture) return;
  State::TargetRecord* picture = s.Target(s.finalTarget);
  if (!picture) return;
  s.blitPass.Copy({picture->gpu.texture, picture->width, picture->height, 0, s.window->Width(), s.window->Height()});
}

}  // namespace eng
