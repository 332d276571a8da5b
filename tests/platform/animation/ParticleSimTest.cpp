// Tests of the particle simulation: lifetimes, bursts, rates, spaces, gravity, shapes, curves.
#include "platform/animation/ParticleSim.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// Particles that sit still for a long time: the tests switch on what they look at.
ParticleSystemDef StillDef() {
  ParticleSystemDef def;
  def.maxParticles = 200;
  // With no steady rate, only bursts emit unless a test sets a rate.
  def.rateOverTime = 0.0f;
  // Longer than the runs that count particles, so there the live count equals the number emitted.
  def.startLifetime = {10.0f, 10.0f};
  def.startSpeed = {0.0f, 0.0f};
  def.duration = 5.0f;
  def.looping = false;
  return def;
}

// Pairs one particle system with its own seeded generator, so a test gives the same result on each
// run. The usual order is to fill a definition, build a Sim from it, call Play, advance with Run
// and then read the particles. A test that needs one exact step calls Simulate directly with
// `random`.
class Sim {
 public:
  explicit Sim(const ParticleSystemDef& def, std::uint32_t seed = 7) : system(def), random(seed) {}
  // Steps `seconds` at a fixed dt (the last step shortened to land exactly).
  void Run(float seconds, float dt = 1.0f / 60.0f, const glm::mat4& emitter = glm::mat4(1.0f)) {
    // The count is rounded to the nearest whole number of equal steps: 1 s at 0.013 gives 77
    // steps, which cover 1.001 s.
    int steps = static_cast<int>(std::lround(seconds / dt));
    // The emitter matrix stays the same for the whole run; a moving emitter takes several runs.
    for (int i = 0; i < steps; ++i) system.Simulate(dt, emitter, random);
  }
  ParticleSystem system;
  ParticleRandom random;
};

TEST(ParticleSystem, ParticlesDieAtTheirLifetimeOnceStopped) {
  ParticleSystemDef def = StillDef();
  def.rateOverTime = 50.0f;
  def.looping = true;
  // Lifetimes between 0.5 s and 1 s put the last death after a stop within that same window.
  def.startLifetime = {0.5f, 1.0f};
  Sim sim(def);
  sim.system.Play();
  sim.Run(2.0f);
  ASSERT_TRUE(sim.system.HasLiveParticles());
  // Without an argument, Stop ends emission and leaves the live particles to age.
  sim.system.Stop();
  EXPECT_FALSE(sim.system.IsPlaying());
  sim.Run(0.45f);
  EXPECT_TRUE(sim.system.HasLiveParticles()) << "nothing outlives 1 s, but nothing dies before 0.5 s";
  // 1.05 s after the stop in total, just past the longest lifetime.
  sim.Run(0.6f);
  EXPECT_FALSE(sim.system.HasLiveParticles());
  EXPECT_EQ(sim.system.LiveCount(), 0);
}

TEST(ParticleSystem, BurstsEmitExactCountsAtTheirTimes) {
  struct Case {
    const char* name;
    bool looping;
    int maxParticles;
    float seconds;
    int expected;
  };
  // Each cycle emits 30 at 0 s and 12 at 0.5 s. By 2.75 s three cycles have passed both times,
  // giving 126, which still fits the pool of 200. With a pool of 20 the rest of the burst is
  // dropped.
  const Case cases[] = {
      {"before the second burst", false, 200, 0.25f, 30},
      {"after both bursts", false, 200, 0.75f, 42},
      {"non-looping fires once", false, 200, 3.0f, 42},
      {"looping fires every cycle", true, 200, 2.75f, 42 * 3},
      {"the pool caps the count", false, 20, 1.0f, 20},
  };
  for (const Case& c : cases) {
    ParticleSystemDef def = StillDef();
    // Shortened from 5 s so that the looping case comes round within its run.
    def.duration = 1.0f;
    def.looping = c.looping;
    def.maxParticles = c.maxParticles;
    def.bursts = {{0.0f, 30}, {0.5f, 12}};
    Sim sim(def);
    sim.system.Play();
    sim.Run(c.seconds);
    EXPECT_EQ(sim.system.LiveCount(), c.expected) << c.name;
  }
}

TEST(ParticleSystem, ABurstAtZeroFiresOnAZeroStepRightAfterPlay) {
  ParticleSystemDef def = StillDef();
  def.bursts = {{0.0f, 5}};
  Sim sim(def);
  sim.system.Play();
  // The step covers no time, so a burst at exactly 0 must count as due when the cycle starts and
  // not only once the clock has moved past it.
  sim.system.Simulate(0.0f, glm::mat4(1.0f), sim.random);
  EXPECT_EQ(sim.system.LiveCount(), 5);
}

TEST(ParticleSystem, EmissionRateOverOneSecondIsWithinOneForAnyStep) {
  // The steps range from 1/144 s to the full second at once, so fractions of a particle have to
  // carry over from step to step.
  for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.013f, 1.0f / 144.0f, 1.0f}) {
    for (const float rate : {7.0f, 30.0f, 100.0f}) {
      ParticleSystemDef def = StillDef();
      def.rateOverTime = rate;
      Sim sim(def);
      sim.system.Play();
      sim.Run(1.0f, dt);
      // No particle dies within the second, so the live count is the emitted count. One particle
      // of slack covers the fraction not yet emitted.
      EXPECT_NEAR(sim.system.LiveCount(), rate, 1.0f) << "dt " << dt << " rate " << rate;
    }
  }
}

TEST(ParticleSystem, HugeAndTinyStepsKeepTheSteadyState) {
  ParticleSystemDef def = StillDef();
  def.looping = true;
  def.duration = 1.0f;
  def.rateOverTime = 10.0f;
  // 10 particles a second living 2 s each settle at 20 alive.
  def.startLifetime = {2.0f, 2.0f};
  Sim sim(def);
  sim.system.Play();
  // About 1,000 emissions fall due in this one step, five times the pool, so those that would be
  // dead by its end must not use up places.
  sim.system.Simulate(100.25f, glm::mat4(1.0f), sim.random);  // only the last 2 s survive
  EXPECT_NEAR(sim.system.LiveCount(), 20, 1);
  const float clock = sim.system.CycleTime();
  // The clock wraps at the duration of 1 s: 100.25 s leaves 0.25 s.
  EXPECT_NEAR(clock, 0.25f, 1e-3f);
  sim.system.Simulate(1e-9f, glm::mat4(1.0f), sim.random);  // too small to move the clock
  // Neighbouring floats near 0.25 are about 3e-8 apart, so adding 1e-9 changes nothing and exact
  // equality holds.
  EXPECT_EQ(sim.system.CycleTime(), clock);
}

TEST(ParticleSystem, ANonLoopingCycleStopsPlayingAtItsDuration) {
  ParticleSystemDef def = StillDef();
  def.duration = 0.5f;
  def.rateOverTime = 20.0f;
  Sim sim(def);
  sim.system.Play();
  sim.Run(0.4f);
  EXPECT_TRUE(sim.system.IsPlaying());
  sim.Run(1.0f);
  EXPECT_FALSE(sim.system.IsPlaying());
  // Emission ends with the cycle, so 0.5 s at 20 a second gives 10, although the run went on to
  // 1.4 s. The particles themselves outlive the cycle.
  EXPECT_NEAR(sim.system.LiveCount(), 10, 1);
}

TEST(ParticleSystem, StopWithClearEmptiesAndPlayStartsTheCycleAgain) {
  ParticleSystemDef def = StillDef();
  def.bursts = {{0.0f, 8}};
  Sim sim(def);
  sim.system.Play();
  sim.Run(0.1f);
  sim.system.Play();  // already playing: nothing restarts
  sim.Run(0.1f);
  // A restart would have fired the burst again and left 16.
  EXPECT_EQ(sim.system.LiveCount(), 8);
  // Passing true also removes the live particles, so the next 8 can only come from a fresh cycle.
  sim.system.Stop(true);
  EXPECT_FALSE(sim.system.HasLiveParticles());
  sim.system.Play();
  sim.Run(0.1f);
  EXPECT_EQ(sim.system.LiveCount(), 8);
}

TEST(ParticleSystem, WorldParticlesStayBehindAMovedEmitterAndLocalOnesFollow) {
  for (const SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
    ParticleSystemDef def = StillDef();
    def.simulationSpace = space;
    def.shape = ParticleShape::Box;
    // A box of no size puts each particle exactly on the emitter's origin.
    def.boxSize = glm::vec3(0.0f);
    def.bursts = {{0.0f, 3}};
    Sim sim(def);
    sim.system.Play();
    const glm::mat4 start = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 2.0f));
    sim.Run(0.1f, 1.0f / 60.0f, start);
    // The turn is there to be harmless: particles at the local origin are not shifted by rotation,
    // so local ones end at the translation (6, 1, 2).
    const glm::mat4 moved = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(6.0f, 1.0f, 2.0f)),
                                        glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    sim.Run(0.1f, 1.0f / 60.0f, moved);
    const glm::vec3 expected = space == SimulationSpace::World ? glm::vec3(1.0f, 0.0f, 2.0f) : glm::vec3(6.0f, 1.0f, 2.0f);
    ASSERT_EQ(sim.system.LiveCount(), 3);
    for (int i = 0; i < 3; ++i) {
      // Positions are read in world space whichever space the system simulates in.
      const glm::vec3 p = sim.system.GetParticle(i).position;
      EXPECT_NEAR(glm::distance(p, expected), 0.0f, 1e-5f) << (space == SimulationSpace::World ? "world" : "local");
    }
  }
}

TEST(ParticleSystem, LocalParticlesMoveAlongTheEmittersAxes) {
  ParticleSystemDef def = StillDef();
  def.shape = ParticleShape::Box;
  def.boxSize = glm::vec3(0.0f);
  def.startSpeed = {2.0f, 2.0f};  // straight up the emitter's +y
  def.bursts = {{0.0f, 1}};
  Sim sim(def);
  sim.system.Play();
  // The emitter lies on its side: its +y points along world +x.
  const glm::mat4 tilted = glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  sim.Run(1.0f, 1.0f / 60.0f, tilted);
  const glm::vec3 p = sim.system.GetParticle(0).position;
  // Speed 2 for 1 s along the emitter's up axis, which here is world x.
  EXPECT_NEAR(p.x, 2.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
}

TEST(ParticleSystem, GravityPullsTowardsWorldDownInEitherSpace) {
  struct Case {
    SimulationSpace space;
    float modifier;
  };
  for (const Case c : {Case{SimulationSpace::World, 1.0f}, Case{SimulationSpace::Local, 1.0f},
                       Case{SimulationSpace::World, 0.5f}, Case{SimulationSpace::Local, 0.0f}}) {
    ParticleSystemDef def = StillDef();
    def.simulationSpace = c.space;
    def.gravityModifier = c.modifier;
    def.shape = ParticleShape::Box;
    def.boxSize = glm::vec3(0.0f);
    def.bursts = {{0.0f, 1}};
    Sim sim(def);
    sim.system.Play();
    // A rotated emitter: in local space gravity must still point down the world's y.
    const glm::mat4 emitter = glm::rotate(glm::mat4(1.0f), glm::radians(60.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    sim.Run(1.0f, 1.0f / 60.0f, emitter);
    const glm::vec3 p = sim.system.GetParticle(0).position;
    // Expected fall is half of g times t squared: -4.905 after 1 s at modifier 1, and half that at
    // 0.5. Plain Euler steps of 1/60 s would miss by about 0.08, so the tolerance demands a more
    // exact integration.
    EXPECT_NEAR(p.y, -0.5f * 9.81f * c.modifier, 1e-3f) << c.modifier;
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  }
}

TEST(ParticleSystem, ColourAndSizeFollowTheirKeysOverLife) {
  ParticleSystemDef def = StillDef();
  // Key times are fractions of life, so with 2 s an age of 0.75 reads the keys at 0.375.
  def.startLifetime = {2.0f, 2.0f};
  def.startColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
  def.startSize = {2.0f, 2.0f};
  def.colorOverLifetime = {{0.0f, glm::vec4(1, 0, 0, 1)}, {1.0f, glm::vec4(0, 0, 1, 0)}};
  def.sizeOverLifetime = {{0.25f, 1.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}};
  def.bursts = {{0.0f, 1}};
  struct Case {
    float age;
    glm::vec4 color;
    float size;
  };
  // Keys multiply the start values. At age 0.25, life is 0.125: red is 0.875 and alpha 0.875 * 0.5
  // = 0.4375. At 0.375 the size key is halfway from 1 to 2, so 1.5 * 2 = 3; at 0.75 it is halfway
  // from 2 to 0, so 1 * 2 = 2.
  for (const Case c : {Case{0.25f, {0.875f, 0, 0.125f, 0.4375f}, 2.0f},  // before the first size key
                       Case{0.75f, {0.625f, 0, 0.375f, 0.3125f}, 3.0f},
                       Case{1.5f, {0.25f, 0, 0.75f, 0.125f}, 2.0f}}) {
    Sim sim(def);
    sim.system.Play();
    // Ten equal steps land on the wanted age whatever it is.
    sim.Run(c.age, c.age / 10.0f);
    const Particle& p = sim.system.GetParticle(0);
    EXPECT_NEAR(p.age, c.age, 1e-5f);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.color[k], c.color[k], 1e-4f) << "age " << c.age << " channel " << k;
    EXPECT_NEAR(p.size, c.size, 1e-4f) << "age " << c.age;
  }
}

TEST(ParticleSystem, ShapesEmitInsideTheirVolumeAndCone) {
  struct Case {
    ParticleShape shape;
    const char* name;
  };
  for (const Case c : {Case{ParticleShape::Sphere, "sphere"}, Case{ParticleShape::Cone, "cone"},
                       Case{ParticleShape::Box, "box"}}) {
    // One definition carries the settings of all three shapes; the checks below hold each shape to
    // its own.
    ParticleSystemDef def = StillDef();
    def.shape = c.shape;
    def.radius = 2.0f;
    def.angle = 30.0f;
    def.boxSize = glm::vec3(1.0f, 2.0f, 4.0f);
    def.startSpeed = {1.0f, 1.0f};
    def.bursts = {{0.0f, 150}};
    Sim sim(def);
    sim.system.Play();
    // A step of no time fires the burst without moving anything, so the particles are seen just as
    // they were spawned.
    sim.system.Simulate(0.0f, glm::mat4(1.0f), sim.random);
    ASSERT_EQ(sim.system.LiveCount(), 150);
    // The bounds start inside out, so the first particle sets both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < sim.system.LiveCount(); ++i) {
      const Particle& p = sim.system.GetParticle(i);
      lo = glm::min(lo, p.position);
      hi = glm::max(hi, p.position);
      EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-5f) << c.name;
      if (c.shape == ParticleShape::Sphere) {
        EXPECT_LE(glm::length(p.position), 2.0f + 1e-5f);
      }
      if (c.shape == ParticleShape::Cone) {
        // The cone starts from a flat disc of the given radius at y = 0.
        EXPECT_LE(glm::length(glm::vec2(p.position.x, p.position.z)), 2.0f + 1e-5f);
        EXPECT_EQ(p.position.y, 0.0f);
        // The velocity has length 1, so its y is the cosine of the angle to the axis; a y of at
        // least cos 30, about 0.866, means inside the cone.
        EXPECT_GE(p.velocity.y, std::cos(glm::radians(30.0f)) - 1e-5f) << "outside the cone";
      }
      if (c.shape == ParticleShape::Box) {
        // boxSize is the full extent, so positions reach at most half of it either way: 0.5, 1 and
        // 2.
        EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p.position), def.boxSize * 0.5f)));
        EXPECT_EQ(p.velocity, glm::vec3(0.0f, 1.0f, 0.0f));
      }
    }
    EXPECT_GT(glm::length(hi - lo), 1.5f) << c.name << ": positions are spread, not all at the centre";
  }
}

TEST(ParticleSystem, TheSameSeedRepeatsTheSameParticles) {
  // Starts from the default definition and sets real ranges, so that the random draws matter.
  ParticleSystemDef def;
  def.shape = ParticleShape::Sphere;
  def.startSpeed = {1.0f, 3.0f};
  def.startLifetime = {1.0f, 2.0f};
  def.rateOverTime = 40.0f;
  // Each Sim has its own generator. Sharing one would interleave the draws and give the two
  // systems different numbers.
  Sim a(def, 99), b(def, 99);
  a.system.Play();
  b.system.Play();
  a.Run(1.5f);
  b.Run(1.5f);
  ASSERT_EQ(a.system.LiveCount(), b.system.LiveCount());
  for (int i = 0; i < a.system.LiveCount(); ++i) {
    // Exact equality is meant: the same draws and steps must give the same bits.
    EXPECT_EQ(a.system.GetParticle(i).position, b.system.GetParticle(i).position);
  }
}

TEST(ParticleSystem, SwitchingSpaceKeepsTheWorldPose) {
  ParticleSystemDef def = StillDef();
  def.shape = ParticleShape::Sphere;
  def.bursts = {{0.0f, 10}};
  Sim sim(def);
  sim.system.Play();
  const glm::mat4 emitter = glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 0.0f, -1.0f));
  sim.Run(0.1f, 0.05f, emitter);
  const glm::vec3 before = sim.system.GetParticle(4).position;
  // No matrix is passed here, so the conversion has to rely on the emitter pose of the last
  // Simulate.
  sim.system.SetSimulationSpace(SimulationSpace::World);
  // Particles still held in local space would now shift by (-3, 0, 1) along with the emitter.
  sim.system.Simulate(0.0f, glm::mat4(1.0f), sim.random);  // the emitter jumps back home
  EXPECT_NEAR(glm::distance(sim.system.GetParticle(4).position, before), 0.0f, 1e-5f);
}

TEST(ParticleSystemDef, ValidateNamesTheBadField) {
  struct Case {
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*breakIt)(ParticleSystemDef&);
    const char* field;
  };
  const Case cases[] = {
      {[](ParticleSystemDef& d) { d.maxParticles = 0; }, "maxParticles"},
      {[](ParticleSystemDef& d) { d.duration = 0.0f; }, "duration"},
      {[](ParticleSystemDef& d) { d.rateOverTime = -1.0f; }, "rateOverTime"},
      {[](ParticleSystemDef& d) { d.bursts = {{6.0f, 1}}; }, "burst"},
      {[](ParticleSystemDef& d) { d.startLifetime = {0.0f, 1.0f}; }, "startLifetime"},
      {[](ParticleSystemDef& d) { d.startSpeed = {2.0f, 1.0f}; }, "startSpeed"},
      {[](ParticleSystemDef& d) { d.angle = 90.0f; }, "angle"},
      {[](ParticleSystemDef& d) { d.sizeOverLifetime = {{0.5f, 1.0f}, {0.2f, 1.0f}}; }, "sizeOverLifetime"},
      {[](ParticleSystemDef& d) { d.colorOverLifetime = {{1.5f, glm::vec4(1.0f)}}; }, "colorOverLifetime"},
  };
  // The defaults must pass first; otherwise a case could be rejected for something other than the
  // field it spoils.
  EXPECT_EQ(ParticleSystemDef().Validate(), "");
  for (const Case& c : cases) {
    ParticleSystemDef def;
    c.breakIt(def);
    // Looks for the field name inside the message, so the wording may change. An empty result,
    // meaning valid, fails the check.
    EXPECT_NE(def.Validate().find(c.field), std::string::npos) << c.field << ": " << def.Validate();
  }
}

}  // namespace
}  // namespace eng
