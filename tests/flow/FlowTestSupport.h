// Shared fixture and helpers of the game-flow tests (resets, scene, hub recorders, builders).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BoolData.h"
#include "core/CoreTypes.h"
#include "core/DataBank.h"
#include "core/DataProvider.h"
#include "core/EventProvider.h"
#include "flow/BasicStateBehaviour.h"
#include "flow/DevOptions.h"
#include "flow/FlowTypes.h"
#include "flow/State.h"
#include "flow/StateMachineDescription.h"
#include "flow/StateTransition.h"
#include "platform/AuthoredEvent.h"
#include "platform/Component.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Templates.h"
#include "platform/Time.h"

namespace flowtest {

// A scene component whose operations authored events can call.
class Tally : public eng::Component {
 public:
  int hits = 0;
  int lastArg = 0;
  void Hit() { ++hits; }
  void Add(int n) {
    hits += n;
    lastArg = n;
  }
  static void Describe(eng::TypeBuilder<Tally>& t) { t.Op("Hit", &Tally::Hit).Op("Add", &Tally::Add); }
};

// Binds Tally.Hit on `tally` to `event`, as a data file would.
inline void BindHit(eng::AuthoredEventBase& event, Tally* tally) {
  eng::AuthoredAction a;
  a.target = tally;
  a.type = eng::Registry::Get().Of<Tally>();
  a.opOwner = a.type;
  a.op = a.type->FindOp("Hit");
  event.actions().push_back(a);
}

// Records plain hub names, in the order they are raised.
class HubLog {
 public:
  ~HubLog() {
    for (size_t i = 0; i < names_.size(); ++i) EventProvider::UnregisterEvent(names_[i], Handler(i));
  }
  void Listen(std::initializer_list<std::string> names) {
    for (const std::string& n : names) {
      names_.push_back(n);
      EventProvider::RegisterEvent(n, Handler(names_.size() - 1));
    }
  }
  std::vector<std::string> seen;

 private:
  EventHandler Handler(size_t i) {
    return EventHandler::FromLambda(this, i, [this, i] { seen.push_back(names_[i]); });
  }
  std::vector<std::string> names_;
};

class FlowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    RegisterCoreTypes(r);
    RegisterFlowTypes(r);
    r.Component<Tally>("Tally");
  }
  void SetUp() override {
    ResetProcessState();
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override {
    scene.Clear();
    eng::Scene::SetActive(nullptr);
    ResetProcessState();
  }
  static void ResetProcessState() { eng::ProcessReset::Run(); }

  void Step(int frames = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) eng::Engine::Step(scene, dt, false);
  }

  // An inactive object, so that components can get their fields before their hooks run;
  // activate it with SetActive(true).
  eng::GameObject* Prepared(const std::string& name) {
    eng::GameObject* o = scene.CreateObject(name);
    o->SetActive(false);
    return o;
  }

  // A state that announces itself on the hub (one BasicStateBehaviour).
  static State* MakeState(const std::string& name) {
    State* s = eng::AssetLibrary::Create<State>(name);
    s->stateBehaviours.push_back(std::make_shared<BasicStateBehaviour>());
    return s;
  }
  static StateTransition Transition(State* from, State* to, TransitionMode mode,
                                    std::vector<std::shared_ptr<IStateMachineTransitionCompare>> conditions = {}) {
    StateTransition t;
    t.startState = from;
    t.endState = to;
    t.transitionMode = mode;
    t.transitionConditions = std::move(conditions);
    return t;
  }
  static StateMachineDescription* MakeMachine(const std::string& name, State* start,
                                              std::vector<StateTransition> transitions) {
    auto* d = eng::AssetLibrary::Create<StateMachineDescription>(name);
    d->_startingState = start;
    d->_stateTransitions = std::move(transitions);
    return d;
  }
  // A written observable value of kind TD.
  template <class TD, class T>
  static TD* MakeValue(const std::string& name, const T& value) {
    TD* v = eng::AssetLibrary::Create<TD>(name);
    v->SetValue(value);
    return v;
  }

  eng::Scene scene;
};

// A transition condition with a fixed answer.
struct FixedCondition : IStateMachineTransitionCompare {
  explicit FixedCondition(bool v) : value(v) {}
  bool value;
  int initialized = 0;
  bool Value() const override { return value; }
  void Initialize() override { ++initialized; }
};

inline std::shared_ptr<IStateMachineTransitionCompare> Fixed(bool v) { return std::make_shared<FixedCondition>(v); }

}  // namespace flowtest
