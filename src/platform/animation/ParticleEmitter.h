// A particle system on a scene object: emission from the object's transform, play and stop.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/animation/ParticleSim.h"

namespace eng {

// Wraps a pooled ParticleSystem built from `definition` when the component is created (the
// pool is sized then; later edits of `definition` apply only to the simulation space). It
// steps in OnFrame with the object's world matrix, on scaled time unless useUnscaledTime.
// An invalid definition logs an error naming the object and leaves the emitter silent.
//
// Drawing (the render system's read access): for every active and enabled emitter,
//   const ParticleSystem* s = emitter->System();       // null when there is nothing to draw
//   for (int i = 0; i < s->LiveCount(); ++i) {
//     const Particle& p = s->GetParticle(i);           // p.position in world space,
//   }                                                  // p.size its width, p.color (alpha too)
// Each particle is a camera-facing quad of `sprite` (a sprite name, "" = a plain square),
// unlit when `unlit` is set, sorted back to front by the renderer.
class ParticleEmitter : public Component {
 public:
  ParticleSystemDef definition;
  bool playOnAwake = true;  // start emitting whenever the component is enabled
  bool useUnscaledTime = false;
  int randomSeed = 0;       // 0: a seed of its own per emitter
  std::string sprite = "circle";
  bool unlit = true;

  static void Describe(TypeBuilder<ParticleEmitter>& t);

  // Starts emitting from the beginning of the cycle, this emitter and every emitter below
  // it (withChildren). Emitters already playing go on.
  void Play() { Play(true); }
  void Play(bool withChildren);
  // Stops emitting; live particles finish their lives unless clear is set.
  void Stop() { Stop(true, false); }
  void Stop(bool withChildren, bool clear);
  void Clear() { Stop(true, true); }
  bool IsPlaying(bool withChildren = true) const;
  // True while this emitter (or, withChildren, any emitter below it, active or not) has
  // particles alive.
  bool HasLiveParticles(bool withChildren = true) const;
  int LiveCount() const { return system_ ? system_->LiveCount() : 0; }

  void SetSimulationSpace(SimulationSpace space);
  SimulationSpace GetSimulationSpace() const { return definition.simulationSpace; }

  // The simulation, or null when the definition is invalid (built on first use).
  const ParticleSystem* System() const { return system_.get(); }
  // Advances by dt seconds from the current transform (OnFrame calls it).
  void Simulate(float dt);

  void OnCreate() override { EnsureSystem(); }
  void OnEnable() override;
  void OnFrame() override;

 private:
  bool EnsureSystem();

  std::unique_ptr<ParticleSystem> system_;
  ParticleRandom random_;
  bool failed_ = false;
};

}  // namespace eng
