// A pooled CPU particle simulation: emission, motion, ageing; no rendering, no scene objects.
#include "platform/animation/ParticleSim.h"

#include <algorithm>
#include <cmath>

#include "platform/Assert.h"

namespace eng {
namespace {

// Simulates particles in a fixed pool whose first count_ slots are the live ones. Each Simulate
// call ages and moves the living, then emits new ones, then derives the colour, size and world
// position that readers see. Emission places births at their exact moment inside the step, so Emit
// must advance a newborn by the part of the step that follows its birth. Motion runs in world or
// emitter space, and lastEmitter_ keeps the matrix that links the two.
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;

bool IsFinite(float v) { return std::isfinite(v); }

bool RangeOk(const ParticleRange& r) { return IsFinite(r.min) && IsFinite(r.max) && r.min <= r.max; }

template <class Key>
bool KeysOk(const std::vector<Key>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected as well.
    if (!(keys[i].time >= 0.0f && keys[i].time <= 1.0f)) return false;
    // Equal times are allowed and make a hard step: the earlier key holds at that time, the later
    // one just after it.
    if (i > 0 && keys[i].time < keys[i - 1].time) return false;
  }
  return true;
}

// Piecewise-linear value of keys at t; the first and last keys hold outside their times.
template <class Key, class Value>
Value Evaluate(const std::vector<Key>& keys, float t, Value Key::*field, Value fallback) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().*field;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const float span = b.time - a.time;
      // With keys 1 at 0.2 and 0 at 0.6, t = 0.5 gives u = 0.3 / 0.4 = 0.75 and a value of 0.25.
      const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
      return a.*field + (b.*field - a.*field) * u;
    }
  }
  return keys.back().*field;
}

// The w of 1 applies the translation, so this is for points. Velocities and directions go through
// the 3x3 part instead.
glm::vec3 Transform(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

}  // namespace

std::string ParticleSystemDef::Validate() const {
  if (maxParticles <= 0) return "maxParticles must be > 0";
  if (!(duration > 0.0f) || !IsFinite(duration)) return "duration must be > 0";
  if (!(rateOverTime >= 0.0f) || !IsFinite(rateOverTime)) return "rateOverTime must be >= 0";
  for (const ParticleBurst& b : bursts) {
    if (!(b.time >= 0.0f && b.time <= duration)) return "burst time must lie in [0, duration]";
    if (b.count < 0) return "burst count must be >= 0";
  }
  if (!RangeOk(startLifetime) || !(startLifetime.min > 0.0f)) return "startLifetime must be a range with min > 0";
  if (!RangeOk(startSpeed)) return "startSpeed must be a range with min <= max";
  if (!RangeOk(startSize) || startSize.min < 0.0f) return "startSize must be a range with min >= 0";
  if (!IsFinite(gravityModifier)) return "gravityModifier must be finite";
  if (!(radius >= 0.0f) || !IsFinite(radius)) return "radius must be >= 0";
  // 90 is excluded because Emit takes the tangent of this angle.
  if (!(angle >= 0.0f && angle < 90.0f)) return "angle must lie in [0, 90)";
  if (!(boxSize.x >= 0.0f && boxSize.y >= 0.0f && boxSize.z >= 0.0f)) return "boxSize must be >= 0";
  if (!KeysOk(colorOverLifetime)) return "colorOverLifetime keys must be sorted times in [0, 1]";
  if (!KeysOk(sizeOverLifetime)) return "sizeOverLifetime keys must be sorted times in [0, 1]";
  return {};
}

struct ParticleSystem::Frame {
  glm::mat4 emitter{1.0f};
  glm::mat3 basis{1.0f};     // the emitter's rotation and scale
  glm::vec3 gravity{0.0f};   // acceleration in the simulation space
  bool world = false;
};

ParticleSystem::ParticleSystem(const ParticleSystemDef& def) : def_(def) {
  const std::string problem = def_.Validate();
  ENG_ASSERT(problem.empty(), problem.c_str());
  // The pool gets its full size here, and Emit drops births beyond it.
  particles_.resize(static_cast<std::size_t>(def_.maxParticles));
  burstFired_.assign(def_.bursts.size(), 0);
}

void ParticleSystem::Play() {
  // Playing again while already playing must not rewind the cycle or fire its bursts twice.
  // Particles left from an earlier run stay alive on a restart.
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  std::fill(burstFired_.begin(), burstFired_.end(), 0);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  // Slots from count_ on count as dead, so dropping the count is enough to clear.
  if (clear) count_ = 0;
}

const Particle& ParticleSystem::GetParticle(int index) const {
  ENG_ASSERT(index >= 0 && index < count_, "particle index out of range");
  return particles_[static_cast<std::size_t>(index)];
}

void ParticleSystem::SetSimulationSpace(SimulationSpace space) {
  if (space == def_.simulationSpace) return;
  // Converts with the matrix of the last step, the same one the visible positions came from, so
  // live particles do not jump when the space changes.
  const glm::mat3 basis(lastEmitter_);
  const glm::mat4 toLocal = glm::inverse(lastEmitter_);
  const glm::mat3 toLocalBasis = glm::inverse(basis);
  for (int i = 0; i < count_; ++i) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    if (space == SimulationSpace::World) {
      p.simPosition = Transform(lastEmitter_, p.simPosition);
      p.velocity = basis * p.velocity;
    } else {
      p.simPosition = Transform(toLocal, p.simPosition);
      p.velocity = toLocalBasis * p.velocity;
    }
  }
  def_.simulationSpace = space;
}

void ParticleSystem::Simulate(float dt, const glm::mat4& emitterWorld, ParticleRandom& random) {
  // Turns negative and NaN steps into zero. A zero step still refreshes the render state and can
  // fire a burst due at the current time.
  if (!(dt > 0.0f)) dt = 0.0f;
  Frame frame;
  frame.emitter = emitterWorld;
  frame.basis = glm::mat3(emitterWorld);
  frame.world = def_.simulationSpace == SimulationSpace::World;
  const glm::vec3 down(0.0f, -kGravity * def_.gravityModifier, 0.0f);
  frame.gravity = down;
  // In emitter space, gravity is turned back through the emitter's basis so that it points
  // straight down again once the particles are transformed to the world. A basis flattened to zero
  // volume has no inverse and keeps the plain vector.
  if (!frame.world && std::fabs(glm::determinant(frame.basis)) > 1e-12f) {
    frame.gravity = glm::inverse(frame.basis) * down;
  }

  const glm::vec3 g = frame.gravity;
  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap, and i stays put so that the moved one is stepped
      // too. Order in the pool is therefore not stable.
      p = particles_[static_cast<std::size_t>(count_ - 1)];
      --count_;
      continue;
    }
    // Uses the velocity from before the step, so it must precede the velocity update. Under
    // constant gravity the path is then the same for one long step or several short ones, apart
    // from rounding.
    p.simPosition += p.velocity * dt + 0.5f * g * (dt * dt);
    p.velocity += g * dt;
    ++i;
  }

  // Emission follows the ageing loop because newborns already get their share of this step in
  // Emit; the other order would age them twice.
  if (playing_) AdvanceEmission(dt, frame, random);
  lastEmitter_ = emitterWorld;
  RefreshRenderState();
}

void ParticleSystem::AdvanceEmission(float dt, const Frame& frame, ParticleRandom& random) {
  float remaining = dt;
  // Whole cycles whose particles would all be dead by the end of the step are skipped.
  const float horizon = def_.duration + def_.startLifetime.max;
  if (def_.looping && remaining > horizon) {
    // Dropping whole cycles keeps the clock's place in the cycle. For duration 1, longest life 2
    // and a step of 10, the horizon is 3, seven cycles go and 3 seconds remain.
    remaining -= std::floor((remaining - horizon) / def_.duration) * def_.duration;
  }
  do {
    // A step is cut at the end of the cycle, so each pass handles a stretch of time within a
    // single cycle.
    const float segEnd = std::min(time_ + remaining, def_.duration);
    const float seg = segEnd - time_;
    const float after = remaining - seg;  // step time still to come after this segment

    for (std::size_t b = 0; b < def_.bursts.size(); ++b) {
      const ParticleBurst& burst = def_.bursts[b];
      // The end of the segment is included, so a burst at exactly duration still fires before the
      // cycle resets. The flag stops it from firing again in the next segment.
      if (burstFired_[b] != 0 || burst.time > segEnd) continue;
      burstFired_[b] = 1;
      // Age at the end of the whole step. From time 0.8 with a step of 0.5 and duration 1, a burst
      // at 0.9 is 0.1 old at the cycle's end plus 0.3 after it, so 0.4.
      const float age = (segEnd - std::max(burst.time, time_)) + after;
      for (int k = 0; k < burst.count; ++k) Emit(frame, age, random);
    }

    if (def_.rateOverTime > 0.0f && seg > 0.0f) {
      // The fraction of a particle left over is carried on, so the rate holds at any step length.
      // At 10 per second, a segment of 0.25 owes 2.5 and emits 2; the next owes 3.0 and emits 3.
      const float owed = rateCarry_ + def_.rateOverTime * seg;
      const int n = static_cast<int>(owed);
      for (int k = 1; k <= n; ++k) {
        // Subtracting the carry keeps births evenly spaced across steps. In that example the first
        // two come at 0.1 and 0.2, and the third at 0.25 + 0.5 / 10 = 0.3.
        const float born = time_ + (static_cast<float>(k) - rateCarry_) / def_.rateOverTime;
        Emit(frame, std::max(0.0f, segEnd - born) + after, random);
      }
      rateCarry_ = owed - static_cast<float>(n);
    }

    time_ = segEnd;
    // A remainder too small to move the clock (float rounding) is dropped.
    remaining = seg > 0.0f ? after : 0.0f;
    if (time_ >= def_.duration) {
      if (!def_.looping) {
        // Only emission ends here; Simulate goes on moving the particles still alive.
        playing_ = false;
        return;
      }
      time_ = 0.0f;
      std::fill(burstFired_.begin(), burstFired_.end(), 0);
    }
  } while (remaining > 0.0f);
}

void ParticleSystem::Emit(const Frame& frame, float ageAtStepEnd, ParticleRandom& random) {
  if (count_ >= def_.maxParticles) return;
  // The random draws follow a fixed order, and a seed repeats only while that order holds. Adding
  // or moving a draw changes every later particle.
  const float lifetime = random.Range(def_.startLifetime.min, def_.startLifetime.max);
  if (ageAtStepEnd >= lifetime) return;  // born and gone within this step

  glm::vec3 pos(0.0f);
  glm::vec3 dir(0.0f, 1.0f, 0.0f);
  switch (def_.shape) {
    case ParticleShape::Sphere: {
      glm::vec3 v;
      // Draws from the cube until a point falls inside the unit ball, which spreads points evenly
      // over its volume.
      do {
        v = glm::vec3(random.Next01(), random.Next01(), random.Next01()) * 2.0f - 1.0f;
      } while (glm::dot(v, v) > 1.0f);
      pos = v * def_.radius;
      const float len = glm::length(v);
      // A point almost at the centre has no usable direction and keeps the default, straight up.
      if (len > 1e-6f) dir = v / len;
      break;
    }
    case ParticleShape::Cone: {
      // The square root spreads points evenly over the disc: half the radius holds a quarter of
      // the area, and a draw of 0.25 gives r = 0.5.
      const float r = std::sqrt(random.Next01());
      const float a = 2.0f * kPi * random.Next01();
      const glm::vec2 d(r * std::cos(a), r * std::sin(a));
      pos = glm::vec3(d.x, 0.0f, d.y) * def_.radius;
      // The tilt grows with distance from the axis. At 45 degrees the tangent is 1, so the rim
      // leaves at 45 degrees and the centre straight up.
      const float spread = std::tan(def_.angle * kPi / 180.0f);
      dir = glm::normalize(glm::vec3(d.x * spread, 1.0f, d.y * spread));
      break;
    }
    case ParticleShape::Box: {
      pos = (glm::vec3(random.Next01(), random.Next01(), random.Next01()) - 0.5f) * def_.boxSize;
      break;
    }
  }
  const float speed = random.Range(def_.startSpeed.min, def_.startSpeed.max);
  const float size = random.Range(def_.startSize.min, def_.startSize.max);

  if (frame.world) {
    pos = Transform(frame.emitter, pos);
    const glm::vec3 d = frame.basis * dir;
    const float len = glm::length(d);
    // Normalised again so that the emitter's scale does not change the speed in world space.
    dir = len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }

  Particle& p = particles_[static_cast<std::size_t>(count_++)];
  const float t = std::max(0.0f, ageAtStepEnd);
  p.age = t;
  p.lifetime = lifetime;
  p.startSize = size;
  p.velocity = dir * speed;
  // The same formula as in Simulate, applied over the time since birth. It needs the starting
  // velocity, so gravity is added to the velocity afterwards.
  p.simPosition = pos + p.velocity * t + 0.5f * frame.gravity * (t * t);
  p.velocity += frame.gravity * t;
}

void ParticleSystem::RefreshRenderState() {
  const bool world = def_.simulationSpace == SimulationSpace::World;
  for (int i = 0; i < count_; ++i) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    // Stays below 1, because particles that reach their lifetime are removed or never stored, and
    // Validate demands a lifetime above 0.
    const float life = p.age / p.lifetime;
    p.color = def_.startColor *
              Evaluate(def_.colorOverLifetime, life, &ParticleColorKey::color, glm::vec4(1.0f));
    p.size = p.startSize * Evaluate(def_.sizeOverLifetime, life, &ParticleSizeKey::value, 1.0f);
    // Emitter-space particles are placed through the newest matrix, so they travel with the
    // emitter, while world-space ones stay where they were released.
    p.position = world ? p.simPosition : Transform(lastEmitter_, p.simPosition);
  }
}

}  // namespace eng
