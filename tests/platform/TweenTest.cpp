// Tests of the easing curves and the tween pool, driven with fixed frame times.
#include "platform/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/Easing.h"
#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::Tweens;

// Checks easing curves as plain functions, then a shared pool of tweens advanced by hand. Tests
// create tweens through Tweens, keep the returned handle, and call Frames, which passes fixed
// times straight to Tweens::Update without the engine loop. Most durations are chosen so that the
// finishing frame can be counted: 0.5 s is 30 frames. Many tweens and callbacks refer to local
// variables of the test, so the pool is emptied between tests.
constexpr float kFrame = 1.f / 60.f;

// ---- Easing --------------------------------------------------------------------------------

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so the loop covers every curve only while InOutBounce is the last
  // entry. Inputs outside 0 to 1 must clamp, and the ends are compared exactly because tweens have
  // to land on their target.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_EQ(eng::Evaluate(e, 0.f), 0.f) << i;
    EXPECT_EQ(eng::Evaluate(e, 1.f), 1.f) << i;
    EXPECT_EQ(eng::Evaluate(e, -0.5f), 0.f) << i;
    EXPECT_EQ(eng::Evaluate(e, 1.5f), 1.f) << i;
  }
}

TEST(Easing, KnownValues) {
  const struct {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 1.f - std::sqrt(0.5f)}, {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)}, {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::OutBounce, 1.f / 2.75f, 1.f}, {Ease::InBounce, 1.f - 1.f / 2.75f, 0.f},
      {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(eng::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

// Samples 1001 evenly spaced points including both ends, so the result can lie slightly below the
// curve's true peak but never above it.
float MaxOver(Ease e, float amp = eng::kDefaultOvershoot, float period = 0.f) {
  float m = -1e9f;
  for (int i = 0; i <= 1000; ++i) m = std::max(m, eng::Evaluate(e, i / 1000.f, amp, period));
  return m;
}
float MinOver(Ease e, float amp = eng::kDefaultOvershoot) {
  float m = 1e9f;
  for (int i = 0; i <= 1000; ++i) m = std::min(m, eng::Evaluate(e, i / 1000.f, amp));
  return m;
}

TEST(Easing, BackAndElasticCurvesOvershoot) {
  EXPECT_GT(MaxOver(Ease::OutBack), 1.09f);
  EXPECT_LT(MaxOver(Ease::OutBack), 1.11f);  // the default overshoot is about 10 %
  EXPECT_LT(MinOver(Ease::InBack), -0.09f);
  EXPECT_NEAR(MaxOver(Ease::OutBack, 0.f), 1.f, 1e-6f);  // no overshoot: a cubic
  EXPECT_GT(MaxOver(Ease::OutElastic), 1.1f);
  EXPECT_LT(MinOver(Ease::InElastic), -0.1f);
  // Out-elastic rises from the start at once instead of dipping below 0 first.
  EXPECT_GT(eng::Evaluate(Ease::OutElastic, 0.01f), 0.f);
}

TEST(Easing, ElasticAmplitudeBelowOneActsAsOneAndPeriodChangesTheShape) {
  // Amplitudes 0.1 and 1 must give the same curve, since an elastic curve with less swing than the
  // full distance is not allowed. Amplitude 2 further down does raise the peak.
  for (float t : {0.1f, 0.35f, 0.7f})
    EXPECT_FLOAT_EQ(eng::Evaluate(Ease::OutElastic, t, 0.1f), eng::Evaluate(Ease::OutElastic, t, 1.f)) << t;
  EXPECT_NE(eng::Evaluate(Ease::OutElastic, 0.1f, 1.f, 0.3f), eng::Evaluate(Ease::OutElastic, 0.1f, 1.f, 0.6f));
  EXPECT_GT(MaxOver(Ease::OutElastic, 2.f), MaxOver(Ease::OutElastic, 1.f));
}

// ---- Tweens --------------------------------------------------------------------------------

class TweenTest : public ::testing::Test {
 protected:
  // The pool is shared by the process. Emptying it on both sides stops a tween left by one test
  // from running in the next, where the variables it refers to no longer exist.
  void SetUp() override { eng::ProcessReset::Run(); }
  void TearDown() override { eng::ProcessReset::Run(); }

  // Passes the same time as scaled and unscaled, so the two kinds of tween behave alike here; the
  // time-scale test calls Update itself with different values.
  static void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Tweens::Update(dt, dt);
  }
  // A linear float tween of `value` from its value at start to `to`.
  static Tween Linear(float& value, float to, float duration) {
    // Both lambdas hold a reference to the caller's variable, which must therefore outlive the
    // tween.
    return Tweens::Float([&value] { return value; }, [&value](float v) { value = v; }, to, duration)
        .SetEase(Ease::Linear);
  }

  eng::Scene scene_{"tweens"};
};

TEST_F(TweenTest, MoveEndsExactlyAtItsDurationAndCompletesOnce) {
  eng::GameObject* o = scene_.CreateObject("Customer");
  int updates = 0, completes = 0;
  Tween t = Tweens::Move(o->transform(), {1.f, 2.f, 3.f}, 0.5f)
                .SetEase(Ease::OutQuint)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completes; });
  // 29 frames stop just short of 0.5 s and the 30th must finish, although 1/60 is not exact in
  // binary. The position is compared exactly, so the end value itself has to be written. The 30
  // updates include the finishing frame.
  Frames(29);
  EXPECT_LT(o->transform().position().x, 1.f);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(t.IsActive());
  Frames(1);
  EXPECT_EQ(o->transform().position(), glm::vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 30);
  EXPECT_FALSE(t.IsActive());
  Frames(10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float v = 0.f;
  Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
  Frames(1, 0.5f);
  EXPECT_NEAR(v, 0.75f, 1e-6f);
}

// 30 frames use up the 0.5 s delay. The value was changed to 5 meanwhile, so the tween runs from 5
// to 10, and half of its 1 s gives 7.5. Elapsed then reads 0.5, as it leaves out the delay.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  float v = 0.f;
  Tween t = Linear(v, 10.f, 1.f).SetDelay(0.5f);
  Frames(10);
  v = 5.f;  // something else moved the value during the delay
  Frames(20);
  EXPECT_NEAR(v, 5.f, 1e-5f);
  Frames(30);
  EXPECT_NEAR(v, 7.5f, 1e-4f);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5f);
  Frames(30);
  EXPECT_EQ(v, 10.f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistanceAtStart) {
  eng::GameObject* note = scene_.CreateObject("Note");
  note->transform().SetPosition({1.f, 0.f, 0.f});
  // With SetSpeedBased the last argument is units per second: 6 units at 2 per second take 3 s, or
  // 180 frames. After 1 + 178 frames the tween is still active, and the next frame ends it.
  Tween t = Tweens::Move(note->transform(), {7.f, 0.f, 0.f}, 2.f).SetSpeedBased().SetEase(Ease::Linear);
  EXPECT_EQ(t.Duration(), 0.f);  // unknown until the start position is read
  Frames(1);
  EXPECT_FLOAT_EQ(t.Duration(), 3.f);
  Frames(178);
  EXPECT_TRUE(t.IsActive());
  Frames(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(note->transform().position(), glm::vec3(7.f, 0.f, 0.f));
}

TEST_F(TweenTest, Loops) {
  // One loop runs from 0 to 1 in 1 s. At 1.25 s Restart is at 0.25 again, Yoyo is on its way back
  // at 0.75, and Incremental has gone on to 1.25. An even number of Yoyo loops ends at 0, an odd
  // number at 1. A count of -1 never completes, and 0 acts like a single loop.
  const struct {
    int loops;
    LoopType type;
    float seconds;
    float value;
    bool completed;
  } cases[] = {
      {2, LoopType::Restart, 1.25f, 0.25f, false},   {2, LoopType::Restart, 2.f, 1.f, true},
      {2, LoopType::Yoyo, 1.25f, 0.75f, false},      {2, LoopType::Yoyo, 2.f, 0.f, true},
      {3, LoopType::Yoyo, 3.f, 1.f, true},           {2, LoopType::Incremental, 1.25f, 1.25f, false},
      {2, LoopType::Incremental, 2.f, 2.f, true},    {-1, LoopType::Yoyo, 10.25f, 0.25f, false},
      {-1, LoopType::Yoyo, 11.25f, 0.75f, false},    {-1, LoopType::Restart, 100.5f, 0.5f, false},
      {-1, LoopType::Incremental, 3.5f, 3.5f, false}, {0, LoopType::Yoyo, 1.f, 1.f, true},
  };
  for (const auto& c : cases) {
    // Endless cases leave a live tween whose lambdas refer to that round's v, so it is removed
    // before the next round advances the pool.
    Tweens::ResetForTests();
    float v = 0.f;
    int completes = 0;
    Tween t = Linear(v, 1.f, 1.f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    // Steps of 0.25 s are exact in binary, so 1.25 s is five steps with no rounding drift.
    Frames(static_cast<int>(std::lround(c.seconds / 0.25f)), 0.25f);
    EXPECT_NEAR(v, c.value, 1e-5f) << c.loops << " loops, type " << static_cast<int>(c.type) << " at " << c.seconds;
    EXPECT_EQ(completes, c.completed ? 1 : 0) << c.loops << " at " << c.seconds;
    EXPECT_EQ(t.IsActive(), !c.completed);
  }
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  const struct {
    bool complete;
    float delay;
    float value;
    int completes;
  } cases[] = {
      {false, 0.f, 5.f, 0},
      {true, 0.f, 10.f, 1},
      {false, 1.f, 2.f, 0},  // killed in its delay: never touched the value
      {true, 1.f, 10.f, 1},  // completed in its delay: jumps to the end
  };
  for (const auto& c : cases) {
    float v = 2.f;
    int completes = 0, kills = 0;
    Tween t = Linear(v, 10.f, 1.f).SetDelay(c.delay).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // Without a delay, 0.375 s moves v from 2 to 2 + 8 * 0.375 = 5. With the 1 s delay, 0.5 s
    // leaves the tween still waiting at 2. Kill(true) writes the end value and calls OnComplete,
    // and OnKill runs once either way.
    Frames(1, c.delay > 0.f ? 0.5f : 0.375f);
    t.Kill(c.complete);
    EXPECT_NEAR(v, c.value, 1e-5f) << c.complete << " " << c.delay;
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    // The handle is stale now: nothing reaches the slot any more.
    t.Kill(true);
    // Restart through a stale handle must not revive the tween; the 60 frames after it would show
    // any movement.
    t.Restart();
    Frames(60);
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(v, c.value, 1e-5f);
  }
}

TEST_F(TweenTest, KillAllFindsEveryTweenOfItsTarget) {
  eng::GameObject* lock = scene_.CreateObject("Lock");
  eng::GameObject* other = scene_.CreateObject("Other");
  float alpha = 1.f;
  int completes = 0;
  Tweens::Scale(lock->transform(), 0.f, 0.2f).OnComplete([&] { ++completes; });
  Tweens::Move(lock->transform(), {0.f, 1.f, 0.f}, 0.2f).OnComplete([&] { ++completes; });
  // A float tween has no object of its own, so SetTarget ties it to the lock. Scale and Move are
  // found through the transform, which is why KillAll on the object reports three.
  Linear(alpha, 0.f, 0.2f).SetTarget(*lock).OnComplete([&] { ++completes; });
  Tween kept = Tweens::Scale(other->transform(), 2.f, 0.2f);
  EXPECT_TRUE(Tweens::IsTweening(*lock));
  EXPECT_EQ(Tweens::ActiveCount(), 4u);

  EXPECT_EQ(Tweens::KillAll(*lock, true), 3);
  EXPECT_EQ(completes, 3);
  EXPECT_EQ(lock->transform().localScale(), glm::vec3(0.f));
  EXPECT_EQ(alpha, 0.f);
  EXPECT_FALSE(Tweens::IsTweening(*lock));
  EXPECT_TRUE(Tweens::IsTweening(other->transform()));
  EXPECT_TRUE(kept.IsActive());
  EXPECT_EQ(Tweens::KillAll(*lock), 0);
}

TEST_F(TweenTest, RestartFromOnCompleteLoopsWithTheDelay) {
  glm::vec2 anchored(0.f);
  std::vector<float> seen;
  Tween t;
  // The callback captures t by reference and runs only during a later Update, when the assignment
  // to t is already done.
  t = Tweens::Vector2([&] { return anchored; },
                      [&](glm::vec2 p) {
                        anchored = p;
                        seen.push_back(p.y);
                      },
                      {0.f, 100.f}, 1.f)
          .SetEase(Ease::Linear)
          .SetDelay(1.f)
          .OnComplete([&] { t.Restart(); });
  // Frame 2 ends the delay and writes 0, frames 3 and 4 write 50 and 100, and Restart writes 0 at
  // once. Frame 5 only waits, frame 6 ends the second delay with another 0, and frame 7 writes 50.
  Frames(7, 0.5f);
  // Waits 1 s, moves in 1 s, jumps back to the start, waits 1 s again, moves again.
  EXPECT_EQ(seen, (std::vector<float>{0.f, 50.f, 100.f, 0.f, 0.f, 50.f}));
  EXPECT_TRUE(t.IsActive());
}

// Restart returns to the 4 read at the first start, not to the 6 reached halfway, and writes it
// without waiting for a frame. A quarter of the way from 4 to 8 is then 5.
TEST_F(TweenTest, RestartGoesBackToTheFirstStartValue) {
  float v = 4.f;
  Tween t = Linear(v, 8.f, 1.f);
  Frames(1, 0.5f);
  EXPECT_EQ(v, 6.f);
  t.Restart();
  EXPECT_EQ(v, 4.f);
  Frames(1, 0.25f);
  EXPECT_EQ(v, 5.f);
}

TEST_F(TweenTest, FixedStartAndRelativeEnd) {
  eng::GameObject* o = scene_.CreateObject("Button");
  Tweens::Scale(o->transform(), 2.f, 1.f).SetFrom(glm::vec3(0.5f)).SetEase(Ease::Linear);
  Tweens::MoveLocal(o->transform(), {0.f, 1.f, 0.f}, 1.f).SetRelative().SetEase(Ease::Linear);
  // Moved after the tween was created but before its first update. The relative end is added to
  // the start read at that update, so the tween goes from (3, 0, 0) to (3, 1, 0). The scale runs
  // from its fixed 0.5 to 2 and is 1.25 halfway.
  o->transform().SetLocalPosition({3.f, 0.f, 0.f});
  Frames(1, 0.5f);
  EXPECT_EQ(o->transform().localScale(), glm::vec3(1.25f));
  EXPECT_EQ(o->transform().localPosition(), glm::vec3(3.f, 0.5f, 0.f));
}

TEST_F(TweenTest, TransformTweensWriteWorldOrLocalValues) {
  eng::GameObject* parent = scene_.CreateObject("Parent");
  parent->transform().SetPosition({10.f, 0.f, 0.f});
  eng::GameObject* a = scene_.CreateObject("A", &parent->transform());
  eng::GameObject* b = scene_.CreateObject("B", &parent->transform());
  Tweens::Move(a->transform(), {1.f, 0.f, 0.f}, 0.1f);
  Tweens::MoveLocal(b->transform(), {1.f, 0.f, 0.f}, 0.1f);
  const glm::quat quarter = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
  Tween spin = Tweens::Rotate(a->transform(), quarter, 1.f).SetEase(Ease::Linear);
  // Six frames finish both moves. World x 1 under a parent at 10 is local -9, while local 1 is
  // world 11. 24 more frames bring the spin to half of its second, 45 degrees.
  Frames(6);
  EXPECT_NEAR(a->transform().localPosition().x, -9.f, 1e-5f);
  EXPECT_NEAR(b->transform().position().x, 11.f, 1e-5f);
  Frames(24);
  EXPECT_NEAR(a->transform().eulerAngles().y, 45.f, 1e-3f);
  spin.Kill(true);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(glm::abs(glm::dot(a->transform().rotation(), quarter)), 1.f, 1e-6f);
}

TEST_F(TweenTest, InactiveTargetKeepsTweeningAndDestroyedTargetDiesQuietly) {
  eng::GameObject* note = scene_.CreateObject("Note");
  int calls = 0;
  Tween t = Tweens::Scale(note->transform(), 0.f, 1.f)
                .SetEase(Ease::Linear)
                .OnUpdate([&] { ++calls; })
                .OnComplete([&] { ++calls; })
                .OnKill([&] { ++calls; });
  // Deactivating the object does not stop its tween. Destroying it does, with neither OnComplete
  // nor OnKill called, so calls stays at the single update.
  note->SetActive(false);
  Frames(1, 0.5f);
  EXPECT_EQ(note->transform().localScale(), glm::vec3(0.5f));
  EXPECT_EQ(calls, 1);
  scene_.Destroy(note);
  scene_.FlushDestroyed();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  Frames(60);
  t.Kill(true);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PunchSwingsAndReturnsExactlyToTheStart) {
  const struct {
    int vibrato;
    float elasticity;
  } cases[] = {{1, 0.1f}, {10, 1.f}, {10, 0.f}};
  for (const auto& c : cases) {
    // A new object per case, so each punch starts from scale 1.
    eng::GameObject* counter = scene_.CreateObject("Counter");
    float highest = 1.f, lowest = 1.f;
    Tweens::PunchScale(counter->transform(), glm::vec3(0.4f), 0.5f, c.vibrato, c.elasticity).OnUpdate([&] {
      highest = std::max(highest, counter->transform().localScale().x);
      lowest = std::min(lowest, counter->transform().localScale().x);
    });
    Frames(30);
    EXPECT_EQ(counter->transform().localScale(), glm::vec3(1.f)) << c.vibrato;
    EXPECT_GT(highest, 1.3f) << c.vibrato;
    EXPECT_LE(highest, 1.4f + 1e-6f);
    // The punch of 0.4 takes the scale close to 1.4 at its peak. With vibrato 1 or elasticity 0 it
    // never drops below the start; ten swings at full elasticity must also go below 0.8.
    if (c.vibrato == 1 || c.elasticity == 0.f)
      EXPECT_GE(lowest, 1.f) << c.vibrato;
    else
      EXPECT_LT(lowest, 0.8f) << c.vibrato;
    EXPECT_FALSE(Tweens::IsTweening(*counter));
  }
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0.f, unscaled = 0.f;
  Linear(scaled, 1.f, 1.f);
  // SetUpdate(true) makes the tween follow the second argument of Update, which still advances
  // when the scaled time is 0.
  Linear(unscaled, 1.f, 1.f).SetUpdate(true);
  Tweens::Update(0.f, 0.5f);  // time scale 0
  EXPECT_EQ(scaled, 0.f);
  EXPECT_EQ(unscaled, 0.5f);
}

// A full second passes during the pause. Play goes on from 0.25 to 0.5, so the paused time is not
// caught up.
TEST_F(TweenTest, PausedTweensHoldStill) {
  float v = 0.f;
  Tween t = Linear(v, 1.f, 1.f);
  Frames(1, 0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frames(4, 0.25f);
  EXPECT_EQ(v, 0.25f);
  t.Play();
  Frames(1, 0.25f);
  EXPECT_EQ(v, 0.5f);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrStartOthers) {
  float a = 0.f, b = 0.f;
  int updates = 0, kills = 0, completes = 0;
  Tween self;
  // The third update completes its own tween from inside the callback. Completing must not call
  // OnUpdate again while it runs, so updates stays at 3 while OnComplete and OnKill each run once.
  self = Linear(a, 1.f, 1.f)
             .OnUpdate([&] {
               if (++updates == 3) self.Kill(true);  // re-entrant completion from inside an update
             })
             .OnComplete([&] { ++completes; })
             .OnKill([&] { ++kills; });
  // A chain: the first tween's completion starts enough tweens to grow the pool mid-update.
  const size_t capacity = [] {
    Tweens::Reserve(1);
    return Tweens::Capacity();
  }();
  // Ten more than the pool can hold, so it has to grow while Update is going through it. The
  // vector keeps its size from here on, because the tweens refer to its elements.
  std::vector<float> many(capacity + 10, 0.f);
  Linear(b, 1.f, 0.1f).OnComplete([&] {
    for (float& m : many) Linear(m, 1.f, 0.1f);
  });
  // 0.1 s is six frames, so b completes in the last of them and the new tweens have not moved yet.
  // They need six frames of their own.
  Frames(6);
  EXPECT_EQ(updates, 3);  // the completion it started does not re-enter the running callback
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(a, 1.f);
  EXPECT_EQ(b, 1.f);
  EXPECT_EQ(Tweens::ActiveCount(), many.size());
  EXPECT_EQ(many.front(), 0.f);  // created during an update: first advanced in the next one
  Frames(6);
  EXPECT_TRUE(std::all_of(many.begin(), many.end(), [](float m) { return m == 1.f; }));
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbackMayReplaceItselfAndKillAllOfItsTarget) {
  eng::GameObject* dot = scene_.CreateObject("Dot");
  int first = 0, second = 0;
  Tween t;
  // The callback replaces itself while it is running. The new function takes over from the next
  // update, so two frames give one call of each.
  t = Tweens::Scale(dot->transform(), 2.f, 1.f).OnUpdate([&] {
    ++first;
    t.OnUpdate([&] { ++second; });
  });
  Tweens::Move(dot->transform(), {1.f, 0.f, 0.f}, 0.05f).OnComplete([&] { Tweens::KillAll(*dot); });
  Frames(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // The move lasts three frames. In the third the scale tween updates once more before the move
  // completes and kills both, so second ends at 2 and the fourth frame adds nothing.
  Frames(2);
  EXPECT_FALSE(Tweens::IsTweening(*dot));
  EXPECT_EQ(second, 2);
}

TEST_F(TweenTest, SteadyStateReusesThePool) {
  Tweens::Reserve(1);
  const size_t capacity = Tweens::Capacity();
  float v = 0.f;
  for (int i = 0; i < 1000; ++i) {
    // Each tween lasts three frames and sets v back to 0 on completion, so every round has the
    // full distance to cover. Only one is alive at a time, and a thousand of them must reuse slots
    // without growing the pool.
    Tween t = Linear(v, 1.f, 0.05f).OnComplete([&v] { v = 0.f; });
    Frames(3);
    ASSERT_FALSE(t.IsActive());
  }
  EXPECT_EQ(Tweens::Capacity(), capacity);
}

}  // namespace
