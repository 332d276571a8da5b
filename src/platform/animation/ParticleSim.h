// A pooled CPU particle simulation: emission, motion, ageing; no rendering, no scene objects.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/ParticleRandom.h"

namespace eng {

enum class ParticleShape {
  Sphere,  // inside a sphere of `radius`, moving outwards
  Cone,    // from a disc of `radius` in the emitter's x-z plane, moving up +y within `angle`
  Box,     // inside a box of `boxSize` centred on the emitter, moving up +y
};

// World: a particle stays where it was emitted when the emitter moves afterwards.
// Local: particles ride along with the emitter's transform.
enum class SimulationSpace { Local, World };

struct ParticleRange {
  float min = 1.0f;
  float max = 1.0f;
};

// `count` particles at once when the cycle clock passes `time` (seconds, in [0, duration]).
struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};

// A key of a gradient or curve over a particle's life; time is its age / lifetime in [0, 1].
struct ParticleColorKey {
  float time = 0.0f;
  glm::vec4 color{1.0f};
};
struct ParticleSizeKey {
  float time = 0.0f;
  float value = 1.0f;
};

// Everything that defines a particle system. Validate() names the first bad field; a
// ParticleSystem may only be built from a definition that validates.
struct ParticleSystemDef {
  int maxParticles = 100;        // pool size, > 0; emission beyond it is dropped
  float duration = 5.0f;         // seconds of one emission cycle, > 0
  bool looping = true;           // restart the cycle at its end, else stop emitting
  float rateOverTime = 10.0f;    // particles per second while emitting, >= 0
  std::vector<ParticleBurst> bursts;
  ParticleRange startLifetime{5.0f, 5.0f};  // seconds, min > 0
  ParticleRange startSpeed{5.0f, 5.0f};     // units per second
  ParticleRange startSize{1.0f, 1.0f};      // units
  glm::vec4 startColor{1.0f};
  float gravityModifier = 0.0f;  // multiples of 9.81 units/s^2 towards world -y
  ParticleShape shape = ParticleShape::Cone;
  float radius = 1.0f;           // sphere and cone, >= 0
  float angle = 25.0f;           // cone half-angle in degrees, [0, 90)
  glm::vec3 boxSize{1.0f};       // box, each >= 0
  // Multiplies startColor; empty means constant. Keys sorted by time.
  std::vector<ParticleColorKey> colorOverLifetime;
  // Multiplies the start size; empty means constant. Keys sorted by time.
  std::vector<ParticleSizeKey> sizeOverLifetime;
  SimulationSpace simulationSpace = SimulationSpace::Local;

  // Empty when the definition is usable, else what is wrong with it ("maxParticles must be > 0").
  std::string Validate() const;
};

// One live particle as a renderer reads it after Simulate.
struct Particle {
  glm::vec3 position{0.0f};     // world space, for the emitter of the last Simulate
  float size = 1.0f;            // start size times the size curve
  glm::vec4 color{1.0f};        // start colour times the colour gradient
  float age = 0.0f;             // seconds since emission, < lifetime
  float lifetime = 1.0f;        // seconds
  glm::vec3 velocity{0.0f};     // units per second, in the simulation space
  glm::vec3 simPosition{0.0f};  // in the simulation space (world, or emitter-local)
  float startSize = 1.0f;
};

// A particle system over a fixed pool. Nothing is allocated after construction. The
// caller advances it once per frame with the emitter's current world transform.
class ParticleSystem {
 public:
  explicit ParticleSystem(const ParticleSystemDef& def);

  // Starts emitting from the beginning of the cycle (bursts fire again). Does nothing while
  // already playing. Live particles are kept.
  void Play();
  // Stops emitting; live particles finish their lives unless clear is set, which removes
  // them at once.
  void Stop(bool clear = false);
  // True from Play until Stop, or until a non-looping cycle ends. Particles may outlive it.
  bool IsPlaying() const { return playing_; }
  bool HasLiveParticles() const { return count_ > 0; }

  // Ages and moves the live particles by dt seconds (>= 0), then emits what the cycle
  // clock asks for during that time, from the emitter at emitterWorld (its world matrix).
  // Particles emitted within the step are aged by the part of the step after their birth.
  void Simulate(float dt, const glm::mat4& emitterWorld, ParticleRandom& random);

  // Switches the space particles simulate in; live particles keep their world pose.
  void SetSimulationSpace(SimulationSpace space);
  SimulationSpace GetSimulationSpace() const { return def_.simulationSpace; }

  // Live particles, densely packed in [0, LiveCount()); the order changes as particles die.
  int LiveCount() const { return count_; }
  const Particle& GetParticle(int index) const;

  // Seconds into the current emission cycle.
  float CycleTime() const { return time_; }
  const ParticleSystemDef& Def() const { return def_; }

 private:
  struct Frame;  // the emitter's transform for one Simulate

  void Emit(const Frame& frame, float ageAtStepEnd, ParticleRandom& random);
  void AdvanceEmission(float dt, const Frame& frame, ParticleRandom& random);
  void RefreshRenderState();

  ParticleSystemDef def_;
  std::vector<Particle> particles_;  // sized maxParticles; [0, count_) are alive
  std::vector<char> burstFired_;     // per burst, in the current cycle
  int count_ = 0;
  bool playing_ = false;
  float time_ = 0.0f;       // seconds into the cycle
  float rateCarry_ = 0.0f;  // fraction of a particle owed by the emission rate, [0, 1)
  glm::mat4 lastEmitter_{1.0f};
};

}  // namespace eng
