// Drawing of the particle emitters: each live particle as a camera-facing sprite quad.
#pragma once

namespace eng {

class RenderSystem;
class Scene;
struct CameraParams;

// A render-system world draw hook (RenderSystem::AddWorldDrawHook): every live particle of
// the scene's active, enabled emitters becomes a quad of the emitter's sprite, `size` wide,
// in its colour, facing the camera, blended back to front with the depth test. Particles
// are drawn flat (unlit) whatever the emitter's `unlit` says.
void DrawParticleEmitters(Scene& scene, RenderSystem& system, const CameraParams& camera);

}  // namespace eng
