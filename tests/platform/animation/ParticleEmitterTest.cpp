// Particle emitter: authored definitions, play and stop with children, live particles, spaces.
#include "platform/animation/ParticleEmitter.h"

#include "AnimTestScene.h"

namespace eng {
namespace {

// A parent that never emits with a child that bursts short-lived particles.
constexpr const char* kEffect = R"([{"name": "Fx", "components": [{"type": "ParticleEmitter", "playOnAwake": false,
    "definition": {"rateOverTime": 0, "looping": false, "duration": 0.2}}],
  "children": [{"name": "Spark", "components": [{"type": "ParticleEmitter", "playOnAwake": false,
    "definition": {"maxParticles": 20, "rateOverTime": 0, "looping": false, "duration": 0.1,
                   "bursts": [{"time": 0, "count": 12}], "startLifetime": {"min": 0.4, "max": 0.5},
                   "startSpeed": {"min": 1, "max": 2}, "shape": "Sphere", "radius": 0.1}}]}]}])";

// The tests load emitters from JSON, step the scene and read back play state, live counts and
// particle positions. The shared effect has a silent parent and a bursting child, which separates
// answers about one emitter from answers about its whole subtree. The other tests use a single
// emitter whose one particle does not move by itself.
class ParticleEmitterTest : public animtest::AnimScene {};

TEST_F(ParticleEmitterTest, LiveParticlesIncludeChildren) {
  Load(kEffect);
  auto* fx = Find("Fx").GetComponent<ParticleEmitter>();
  auto* spark = Find("Fx/Spark").GetComponent<ParticleEmitter>();
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_FALSE(fx->HasLiveParticles());

  fx->Play();
  // Passing false asks about this emitter alone; only the parent was told to play.
  EXPECT_TRUE(spark->IsPlaying(false)) << "Play reaches the emitters below";
  Step();
  // The burst at time 0 fires in the first step. Its 12 particles fit the pool of 20, and none can
  // die before 0.4 s.
  EXPECT_EQ(spark->LiveCount(), 12);
  EXPECT_TRUE(fx->HasLiveParticles());
  EXPECT_FALSE(fx->HasLiveParticles(false)) << "the parent itself has none";

  // Deactivating the child must not hide its particles from the parent's query, or an effect could
  // be taken for finished too early.
  Find("Fx/Spark").SetActive(false);
  EXPECT_TRUE(fx->HasLiveParticles()) << "an inactive child's particles still count";
  Find("Fx/Spark").SetActive(true);
  Step(31);  // 0.53 s: past every lifetime
  EXPECT_FALSE(fx->HasLiveParticles());
  EXPECT_FALSE(fx->IsPlaying()) << "a cycle that does not loop ends";
}

TEST_F(ParticleEmitterTest, StopLetsParticlesLiveUnlessCleared) {
  Load(kEffect);
  auto* fx = Find("Fx").GetComponent<ParticleEmitter>();
  fx->Play();
  Step();
  fx->Stop();
  Step();
  // Two frames is far less than the shortest lifetime of 0.4 s, so only clearing could have
  // removed the particles.
  EXPECT_TRUE(fx->HasLiveParticles());
  fx->Clear();
  EXPECT_FALSE(fx->HasLiveParticles());
}

TEST_F(ParticleEmitterTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
  struct Case {
    const char* space;
    float expectedX;  // of a still particle after the emitter moved by 5
  };
  for (const Case& c : {Case{"World", 0.f}, Case{"Local", 5.f}}) {
    // With zero speed and zero radius the particle is born exactly at the emitter, so only the
    // simulation space can change its x.
    Load(std::string(R"([{"name": "E", "components": [{"type": "ParticleEmitter", "definition": {
        "rateOverTime": 0, "looping": false, "bursts": [{"time": 0, "count": 1}],
        "startSpeed": {"min": 0, "max": 0}, "radius": 0, "simulationSpace": ")") + c.space + R"("}}]}])");
    auto* e = Find("E").GetComponent<ParticleEmitter>();
    EXPECT_TRUE(e->IsPlaying()) << "playOnAwake";
    // This step must come before the move: it spawns the particle at the origin. Spawned after the
    // move, it would start at x = 5 in both cases.
    Step();
    Find("E").transform().SetPosition({5.f, 0.f, 0.f});
    Step();
    ASSERT_EQ(e->System()->LiveCount(), 1);
    EXPECT_NEAR(e->System()->GetParticle(0).position.x, c.expectedX, 1e-4f) << c.space;
    // Empties the scene so that the next round's "E" is the only object of that name.
    scene.Clear();
  }
}

TEST_F(ParticleEmitterTest, SwitchingSpaceKeepsLiveParticlesInPlace) {
  Load(R"([{"name": "E", "components": [{"type": "ParticleEmitter", "definition": {
      "rateOverTime": 0, "looping": false, "bursts": [{"time": 0, "count": 1}],
      "startSpeed": {"min": 0, "max": 0}, "radius": 0}}]}])");
  auto* e = Find("E").GetComponent<ParticleEmitter>();
  Step();
  // The particle is already alive at the origin, so the switch has to carry it over. When the
  // emitter then moves to z = 3 the particle must stay at z = 0.
  e->SetSimulationSpace(SimulationSpace::World);
  EXPECT_EQ(e->GetSimulationSpace(), SimulationSpace::World);
  Find("E").transform().SetPosition({0.f, 0.f, 3.f});
  Step();
  EXPECT_NEAR(e->System()->GetParticle(0).position.z, 0.f, 1e-4f);
}

TEST_F(ParticleEmitterTest, AnInvalidDefinitionIsReportedAndSilent) {
  Load(R"([{"name": "E", "components": [{"type": "ParticleEmitter", "definition": {"maxParticles": 0}}]}])");
  auto* e = Find("E").GetComponent<ParticleEmitter>();
  // A pool of zero particles is rejected on load: no system is created and one error is logged.
  EXPECT_EQ(e->System(), nullptr);
  EXPECT_EQ(Log::ErrorCount(), 1);
  // Playing without a system has to be harmless and must leave the emitter stopped.
  e->Play();
  Step();
  EXPECT_FALSE(e->IsPlaying());
}

}  // namespace
}  // namespace eng
