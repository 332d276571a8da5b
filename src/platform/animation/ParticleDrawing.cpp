// The particle draw hook: gathers live particles, sorts them back to front, submits quads.
#include "platform/animation/ParticleDrawing.h"

#include <algorithm>
#include <vector>

#include "platform/Scene.h"
#include "platform/animation/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"

namespace eng {
namespace {

// Turns live particles into world-space quads in three passes: collect a record per particle from
// the emitters, sort the records by depth, then submit a quad for each. The records point into the
// simulations' pools instead of copying particles, so no simulation may step between collecting
// and submitting. The working lists are static and emptied on each call, which reuses their memory
// but rules out overlapping calls.
struct Sprite {
  float depth;
  const Particle* particle;
  TextureId texture;
};

}  // namespace

void DrawParticleEmitters(Scene& scene, RenderSystem& system, const CameraParams& camera) {
  static std::vector<ParticleEmitter*> emitters;
  static std::vector<Sprite> sprites;
  emitters.clear();
  sprites.clear();
  scene.FindObjectsOfType<ParticleEmitter>(emitters);
  const glm::vec3 eye = camera.position, forward = camera.Forward();
  for (ParticleEmitter* e : emitters) {
    const ParticleSystem* s = e->isActiveAndEnabled() ? e->System() : nullptr;
    if (!s || s->LiveCount() == 0) continue;
    TextureId texture;
    // An empty or unknown sprite name leaves the default texture id, and the particles are still
    // drawn.
    if (!e->sprite.empty())
      if (const SpriteInfo* info = system.sprites().Find(e->sprite)) texture = info->texture;
    for (int i = 0; i < s->LiveCount(); ++i) {
      const Particle& p = s->GetParticle(i);
      // Depth is the distance along the view direction, not the straight distance to the eye.
      sprites.push_back({glm::dot(p.position - eye, forward), &p, texture});
    }
  }
  std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
  const glm::vec3 right = camera.Right(), up = camera.Up();
  Renderer& renderer = system.renderer();
  for (const Sprite& s : sprites) {
    const Particle& p = *s.particle;
    const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
    SpriteQuad quad;
    quad.corners[0] = p.position - r - u;
    quad.corners[1] = p.position - r + u;
    quad.corners[2] = p.position + r + u;
    quad.corners[3] = p.position + r - u;
    quad.texture = s.texture;
    quad.color = p.color;
    renderer.DrawWorldQuad(quad);
  }
}

}  // namespace eng
