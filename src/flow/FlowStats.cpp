// The current game state in the run statistics.
#include "flow/FlowStats.h"

#include "flow/IStateBehaviour.h"
#include "flow/StateMachineManager.h"
#include "flow/StateMachineRunner.h"
#include "flow/StateTransitionManager.h"
#include "platform/Json.h"
#include "platform/RunStats.h"
#include "platform/Scene.h"

// Registers a contributor that looks up the running state machine each time it is called, so the
// reported state follows scene changes. Any missing link leaves the text empty.
void AddFlowStats() {
  eng::RunStats::AddContributor([](eng::Json& stats) {
    std::string state;
    if (eng::Scene* scene = eng::Scene::Active()) {
      StateMachineManager* manager = nullptr;
      if (auto* stm = scene->FindObjectOfType<StateTransitionManager>()) manager = stm->stateMachineManager.Get();
      // The fallback covers both a scene without a StateTransitionManager and one whose manager
      // reference is unset.
      if (!manager) manager = scene->FindObjectOfType<StateMachineManager>();
      if (manager && manager->Runner() && manager->Runner()->CurrentState())
        state = manager->Runner()->CurrentState()->Name();
    }
    stats["state"] = state;
  });
}
