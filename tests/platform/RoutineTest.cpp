// Timed routines: start, the four waits, stopping by owner deactivation and stop-all.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

// Drives coroutine routines with fixed frame times and reads their progress from a log of strings.
// Runner's routines append a line around each wait, the fixture's Step advances the engine, and
// the tests compare the log with the frame in which each line is due.
class Runner : public eng::Component {
 public:
  std::vector<std::string> log;
  // Counts this component's own OnFrame calls, so a routine can tell whether it resumed before or
  // after the hook.
  int frameCount = 0;
  void OnFrame() override { ++frameCount; }

  eng::Routine Seconds(double s) {
    log.push_back("begin");
    co_await eng::WaitSeconds(s);
    log.push_back("after " + std::to_string(eng::Time::frameCount()));
  }
  eng::Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      log.push_back("tick frame " + std::to_string(frameCount));
      co_await eng::NextFrame();
    }
  }
  eng::Routine Unscaled(double s) {
    co_await eng::WaitUnscaledSeconds(s);
    log.push_back("unscaled");
  }
  eng::Routine Physics() {
    co_await eng::NextPhysicsStep();
    log.push_back("physics " + std::to_string(eng::Time::physicsStepCount()));
  }
  eng::Routine StopsItself() {
    log.push_back("self");
    co_await eng::NextFrame();
    // Stopping does not cut off the code that is running: the routine goes on to its next co_await
    // and is dropped there.
    StopAllRoutines();
    log.push_back("still runs to its next wait");
    co_await eng::NextFrame();
    log.push_back("never");
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset clears the active scene, so it has to come before SetActive.
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
    obj = scene.CreateObject("R");
    r = obj->AddComponent<Runner>();
  }
  void Step(int n = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) eng::Engine::Step(scene, dt, false);
  }
  eng::Scene scene;
  eng::GameObject* obj = nullptr;
  Runner* r = nullptr;
};

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenResumeAfterTheTime) {
  r->StartRoutine(r->Seconds(0.5));
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
  // 29 frames are about 0.483 s, just short of the wait; the 30th reaches 0.5 s.
  Step(29);
  EXPECT_EQ(r->log.size(), 1u);
  Step(1);
  EXPECT_EQ(r->log.back(), "after 30") << "0.5 s at 60 frames per second";
}

TEST_F(Routines, NextFrameResumesAfterThatFramesHooks) {
  r->StartRoutine(r->Frames());
  // "tick frame 0" is logged at the start, before any frame. Resuming ahead of OnFrame would log 0
  // twice.
  Step(3);
  EXPECT_EQ(r->log, (std::vector<std::string>{"tick frame 0", "tick frame 1", "tick frame 2"}));
}

TEST_F(Routines, ZeroSecondsStillWaitsForTheNextFrame) {
  r->StartRoutine(r->Seconds(0));
  EXPECT_EQ(r->log.size(), 1u);
  Step(1);
  EXPECT_EQ(r->log.back(), "after 1");
}

TEST_F(Routines, UnscaledWaitIgnoresTimeScale) {
  eng::Time::SetTimeScale(0.f);
  r->StartRoutine(r->Unscaled(0.1));
  r->StartRoutine(r->Seconds(0.1));
  // Seven frames are about 0.117 s unscaled, past the 0.1 s wait, while scaled time stays at 0.
  Step(7);
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "unscaled"}));
}

TEST_F(Routines, PhysicsWaitResumesAfterTheNextStep) {
  r->StartRoutine(r->Physics());
  Step(1, 0.01f);
  EXPECT_EQ(r->log.size(), 0u) << "no physics step in a 0.01 s frame";
  Step(1, 0.01f);
  EXPECT_EQ(r->log, (std::vector<std::string>{"physics 1"}));
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
  r->StartRoutine(r->Seconds(0.1));
  // Switching the object back on does not revive a stopped routine.
  obj->SetActive(false);
  obj->SetActive(true);
  Step(20);
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(scene.routines().ActiveCount(), 0u);
  r->StartRoutine(r->Seconds(0.1));
  scene.Destroy(obj);
  Step(20);
  EXPECT_EQ(scene.routines().ActiveCount(), 0u);
}

TEST_F(Routines, StopOneAndStopAll) {
  eng::RoutineId a = r->StartRoutine(r->Seconds(0.1));
  r->StartRoutine(r->Seconds(0.1));
  r->StopRoutine(a);
  // The second call must not hit the other routine, whose "after 6" is still expected (0.1 s is
  // six frames).
  r->StopRoutine(a);  // stale id: ignored
  Step(10);
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "begin", "after 6"}));
  r->StartRoutine(r->StopsItself());
  Step(3);
  EXPECT_EQ(r->log.back(), "still runs to its next wait");
  EXPECT_EQ(scene.routines().ActiveCount(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
  obj->SetActive(false);
  EXPECT_FALSE(r->StartRoutine(r->Seconds(1)).IsValid());
  // The missing "begin" shows that creating a routine runs none of its body.
  EXPECT_TRUE(r->log.empty());
}

}  // namespace
