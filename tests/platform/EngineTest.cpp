// The frame loop: its named phases in order, and the systems in each phase by their declared order.
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

using eng::Engine;
using eng::FramePhase;
using eng::SystemOrder;

// Checks the frame loop by letting fake systems and a component write entries into g_heard from
// their hooks, then comparing that log with a list written by hand. Recorder also asserts that
// Engine::Phase() fits the hook being called, while Changer alters the list of systems during a
// walk over it. Both tests drive the loop directly through Engine::Step. The log and the engine's
// state outlive a single test, so the fixture resets the process and empties the log before a test
// begins.
std::vector<std::string> g_heard;

const char* PhaseName(FramePhase p) {
  switch (p) {
    case FramePhase::Idle: return "idle";
    case FramePhase::Input: return "input";
    case FramePhase::FixedUpdate: return "fixed";
    case FramePhase::Update: return "update";
    case FramePhase::Interpolate: return "interpolate";
    case FramePhase::Late: return "late";
    case FramePhase::Render: return "render";
    case FramePhase::EndFrame: return "end";
  }
  // Reached only by a value outside the enumerators above; the "?" would then stand in the log and
  // fail the comparison.
  return "?";
}

// Writes "<name> <phase>" for each of its hooks, checking that the loop names the phase it is in.
class Recorder : public eng::EngineSystem {
 public:
  Recorder(std::string name, SystemOrder order) : name_(std::move(name)), order_(order) {}
  SystemOrder order() const override { return order_; }
  void OnInput() override { Hear(FramePhase::Input); }
  void OnPhysicsStep(float) override { Hear(FramePhase::FixedUpdate); }
  void OnAfterFrame() override { Hear(FramePhase::Update); }
  void OnInterpolate(float) override { Hear(FramePhase::Interpolate); }
  void OnLateFrame() override { Hear(FramePhase::Late); }
  void OnRender() override { Hear(FramePhase::Render); }
  // Bypasses Hear, so no phase is asserted here, and the entry says "presented" in place of a
  // phase name to stay distinct from the render entry.
  void OnPresented() override { g_heard.push_back(name_ + " presented"); }
  void OnEndFrame() override { Hear(FramePhase::EndFrame); }

 private:
  void Hear(FramePhase expected) {
    // A failed EXPECT does not return, so the entry below is still written, with the phase the
    // engine reported rather than the expected one.
    EXPECT_EQ(Engine::Phase(), expected) << name_;
    g_heard.push_back(name_ + " " + PhaseName(Engine::Phase()));
  }
  std::string name_;
  SystemOrder order_;
};

// The component hooks of the frame, written down with the phase they ran in.
class HookRecorder : public eng::Component {
 public:
  void OnPhysicsStep() override { g_heard.push_back(std::string("hook fixed ") + PhaseName(Engine::Phase())); }
  void OnFrame() override { g_heard.push_back(std::string("hook frame ") + PhaseName(Engine::Phase())); }
  void OnLateFrame() override { g_heard.push_back(std::string("hook late ") + PhaseName(Engine::Phase())); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessReset::Run();
    g_heard.clear();
  }
  void TearDown() override {
    scene.Clear();
    eng::ProcessReset::Run();
  }
  eng::Scene scene;
};

TEST_F(EngineTest, EachPhaseRunsItsSystemsByTheirOrderWhateverOrderTheyWereAddedIn) {
  Recorder tools("tools", SystemOrder::Tools), display("display", SystemOrder::Display),
      ui("ui", SystemOrder::InputEvents), devices("devices", SystemOrder::InputDevices),
      player("player", SystemOrder::InputPlayers), cameras("cameras", SystemOrder::Cameras),
      sim("sim", SystemOrder::Simulation), game("game", SystemOrder::Game), game2("game2", SystemOrder::Game);
  // The adding order is scrambled on purpose, and ui appears twice. Both Game systems are in the
  // list, game ahead of game2, so that the order within a tie can be checked too.
  for (eng::EngineSystem* s : std::vector<eng::EngineSystem*>{&tools, &ui, &game, &cameras, &player, &sim, &devices,
                                                                &display, &game2, &ui})
    Engine::AddSystem(s);
  const std::vector<std::string> order = {"display", "devices", "player", "ui", "sim", "game", "game2", "cameras", "tools"};
  ASSERT_EQ(Engine::Systems().size(), order.size()) << "a system added twice is there once";
  scene.CreateObject("Hooks")->AddComponent<HookRecorder>();
  Engine::Step(scene, 0.0f);  // the first frame runs the hooks' first-frame start
  g_heard.clear();
  // One fixed step's worth of time, so the fixed entries are expected exactly once in this frame.
  Engine::Step(scene, eng::Time::kFixedStep);

  std::vector<std::string> expected;
  // Appends one entry per system in the declared order, so a call stands for a whole round:
  // phase("input") adds "display input", "devices input" and so on up to "tools input".
  auto phase = [&](const std::string& what) {
    for (const std::string& n : order) expected.push_back(n + " " + what);
  };
  phase("input");
  // In the fixed, update and late phases the component hook comes before the systems' round. A
  // system's OnAfterFrame can therefore rely on the components' OnFrame having run.
  expected.push_back("hook fixed fixed");
  phase("fixed");
  expected.push_back("hook frame update");
  phase("update");
  phase("interpolate");
  expected.push_back("hook late late");
  phase("late");
  phase("render");
  // Presenting is a round of its own: the last system has rendered before the first one hears that
  // the frame was presented.
  phase("presented");
  phase("end");
  EXPECT_EQ(g_heard, expected);
  EXPECT_EQ(Engine::Phase(), FramePhase::Idle);
}

// Adds or removes systems from inside a walk over them.
class Changer : public eng::EngineSystem {
 public:
  eng::EngineSystem* add = nullptr;
  eng::EngineSystem* remove = nullptr;
  void OnInput() override {
    g_heard.push_back("changer");
    if (add) Engine::AddSystem(add);
    if (remove) Engine::RemoveSystem(remove);
    // Makes the change a one-time act, so a further input phase would not repeat it. When the
    // changer removed itself this still writes to a live object, since the test owns it.
    add = remove = nullptr;
  }
};

TEST_F(EngineTest, SystemsAddedOrRemovedDuringAPhaseLeaveTheOthersCalledOnce) {
  struct Case {
    const char* name;
    bool addBefore, addAfter, removeBefore, removeAfter, removeItself;
    std::vector<std::string> heard;
  } cases[] = {
      {"one added after it is called this frame", false, true, false, false, false,
       {"a input", "changer", "z input", "late input"}},
      {"one added before it waits for the next frame", true, false, false, false, false,
       {"a input", "changer", "z input"}},
      {"one removed before it is not called twice", false, false, true, false, false, {"a input", "changer", "z input"}},
      {"one removed after it is not called", false, false, false, true, false, {"a input", "changer"}},
      {"removing itself skips nobody", false, false, false, false, true, {"a input", "changer", "z input"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::ProcessReset::Run();
    g_heard.clear();
    Recorder a("a", SystemOrder::InputDevices), z("z", SystemOrder::Cameras);
    Recorder early("early", SystemOrder::Display), late("late", SystemOrder::Tools);
    Changer changer;  // Game order, between a and z
    for (eng::EngineSystem* s : std::vector<eng::EngineSystem*>{&a, &changer, &z}) Engine::AddSystem(s);
    // Inserting early ahead of the changer moves the changer one place on; a walk by bare index
    // would then call it a second time.
    if (c.addBefore) changer.add = &early;
    if (c.addAfter) changer.add = &late;
    if (c.removeBefore) changer.remove = &a;
    if (c.removeAfter) changer.remove = &z;
    // Removing the running system moves z into its place; a walk by bare index would step past z.
    if (c.removeItself) changer.remove = &changer;
    Engine::Step(scene, 0.0f);
    std::vector<std::string> inputs;
    // Step runs the remaining phases as well, so the log is narrowed to the input phase, where the
    // change is made.
    for (const std::string& h : g_heard)
      if (h == "changer" || h.ends_with(" input")) inputs.push_back(h);
    EXPECT_EQ(inputs, c.heard);
    // The engine was given pointers to locals of this iteration, so the reset comes while they are
    // still alive.
    Engine::ResetForTests();
  }
}

}  // namespace
