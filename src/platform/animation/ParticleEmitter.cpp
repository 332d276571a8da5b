// The particle emitter component: building, playing, stopping and stepping its simulation.
#include "platform/animation/ParticleEmitter.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace eng {
namespace {

// Calls fn on every emitter of the objects below `t` (not t itself), active or not.
template <class Fn>
bool AnyBelow(const Transform& t, Fn&& fn) {
  // Depth first, and a true from fn ends the whole walk. Callers that must reach every emitter
  // therefore return false from fn.
  for (Transform* child : t.children()) {
    for (const auto& c : child->gameObject().components())
      if (auto* e = dynamic_cast<ParticleEmitter*>(c.get()))
        if (fn(*e)) return true;
    if (AnyBelow(*child, fn)) return true;
  }
  return false;
}

// Hashes the name, then mixes in a running counter so that emitters sharing a name still get
// different seeds. The result depends on how many seeds were drawn before; a repeatable effect
// needs a nonzero randomSeed.
uint32_t SeedFor(const std::string& name) {
  static uint32_t counter = 0;
  uint32_t h = 2166136261u;
  for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
  return h ^ (++counter * 0x9e3779b9u);
}

}  // namespace

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& t) {
  t.Field("definition", &ParticleEmitter::definition)
      .Field("playOnAwake", &ParticleEmitter::playOnAwake)
      .Field("useUnscaledTime", &ParticleEmitter::useUnscaledTime)
      .Field("randomSeed", &ParticleEmitter::randomSeed)
      .Field("sprite", &ParticleEmitter::sprite)
      .Field("unlit", &ParticleEmitter::unlit)
      .Op("Play", static_cast<void (ParticleEmitter::*)()>(&ParticleEmitter::Play))
      .Op("Stop", static_cast<void (ParticleEmitter::*)()>(&ParticleEmitter::Stop))
      .Op("Clear", &ParticleEmitter::Clear);
}

// Builds the simulation at most once. A failure is remembered too, so an invalid definition is
// logged a single time and not tried again.
bool ParticleEmitter::EnsureSystem() {
  if (system_) return true;
  if (failed_) return false;
  // Checked here because the ParticleSystem constructor asserts on an invalid definition.
  const std::string problem = definition.Validate();
  if (!problem.empty()) {
    failed_ = true;
    Log::Error("ParticleEmitter on '" + gameObject().GetName() + "': " + problem);
    return false;
  }
  system_ = std::make_unique<ParticleSystem>(definition);
  random_ = ParticleRandom(randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : SeedFor(gameObject().GetName()));
  return true;
}

void ParticleEmitter::Play(bool withChildren) {
  if (EnsureSystem()) system_->Play();
  // The walk already visits all depths, so each emitter found is started with false; passing true
  // would walk the lower branches again.
  if (withChildren) AnyBelow(transform(), [](ParticleEmitter& e) {
      e.Play(false);
      return false;
    });
}

void ParticleEmitter::Stop(bool withChildren, bool clear) {
  // Stopping never builds a simulation, unlike Play.
  if (system_) system_->Stop(clear);
  if (withChildren) AnyBelow(transform(), [clear](ParticleEmitter& e) {
      e.Stop(false, clear);
      return false;
    });
}

bool ParticleEmitter::IsPlaying(bool withChildren) const {
  if (system_ && system_->IsPlaying()) return true;
  return withChildren && AnyBelow(transform(), [](ParticleEmitter& e) { return e.IsPlaying(false); });
}

bool ParticleEmitter::HasLiveParticles(bool withChildren) const {
  if (system_ && system_->HasLiveParticles()) return true;
  return withChildren && AnyBelow(transform(), [](ParticleEmitter& e) { return e.HasLiveParticles(false); });
}

void ParticleEmitter::SetSimulationSpace(SimulationSpace space) {
  // The simulation holds its own copy of the definition, so both are updated. Before the
  // simulation exists, the definition alone carries the choice.
  definition.simulationSpace = space;
  if (system_) system_->SetSimulationSpace(space);
}

void ParticleEmitter::Simulate(float dt) {
  // A stopped emitter keeps stepping until its last particle dies; after that the call costs
  // almost nothing.
  if (!system_ || (!system_->IsPlaying() && !system_->HasLiveParticles())) return;
  system_->Simulate(dt, transform().localToWorldMatrix(), random_);
}

void ParticleEmitter::OnEnable() {
  // Does not reach down to children: each emitter below decides by its own playOnAwake when it is
  // enabled.
  if (playOnAwake) Play(false);
}

void ParticleEmitter::OnFrame() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace eng
