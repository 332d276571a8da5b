// Registration of the state machine, game-state, level and button types, their fields and operations.
#include "flow/FlowTypes.h"

#include "core/BoolData.h"
#include "core/CoreTypes.h"
#include "flow/BaseEvent.h"
#include "flow/BasicStateBehaviour.h"
#include "flow/BoolConditionData.h"
#include "flow/ButtonAnimations.h"
#include "flow/ButtonHolding.h"
#include "flow/ButtonScrollRelay.h"
#include "flow/ChapterData.h"
#include "flow/Event.h"
#include "flow/EventListener.h"
#include "flow/EaseCurve.h"
#include "flow/EventStateBehaviour.h"
#include "flow/FloatConditionData.h"
#include "flow/IntConditionData.h"
#include "flow/Level.h"
#include "flow/LevelData.h"
#include "flow/LevelLoader.h"
#include "flow/LevelTitle.h"
#include "flow/LevelTitleLabel.h"
#include "flow/LevelsBank.h"
#include "flow/NestedState.h"
#include "flow/RandomChildDisplay.h"
#include "flow/State.h"
#include "flow/StateEventListener.h"
#include "flow/StateMachineDescription.h"
#include "flow/StateMachineManager.h"
#include "flow/StateTransition.h"
#include "flow/StateTransitionListener.h"
#include "flow/StateTransitionManager.h"
#include "flow/StringConditionData.h"
#include "platform/Registry.h"

// Describes the flow types to the engine's registry: their names, bases, fields and operations.
// RegisterFlowTypes is the way in; it runs the core registration and then one helper per group of
// types. The EnumInfo specialisations give enum values their text names. Some types have their
// fields listed here, while others, such as ButtonHolding and EaseCurve, are only named here and
// list their fields in a static Describe of their own, so a new field has to be added where its
// type keeps its list.
template <>
const std::vector<std::pair<std::string, Comparison>>& eng::EnumInfo<Comparison>::Values() {
  static const std::vector<std::pair<std::string, Comparison>> v{{"Greater", Comparison::Greater},
                                                                 {"Less", Comparison::Less},
                                                                 {"Equals", Comparison::Equals},
                                                                 {"NotEqual", Comparison::NotEqual}};
  return v;
}

// The table is a function-local static, built on the first call and returned by reference from
// then on. A value added to TransitionMode needs a pair here to have a name.
template <>
const std::vector<std::pair<std::string, TransitionMode>>& eng::EnumInfo<TransitionMode>::Values() {
  static const std::vector<std::pair<std::string, TransitionMode>> v{
      {"Automatic", TransitionMode::Automatic},
      {"Manual", TransitionMode::Manual},
      {"AutomaticAndManual", TransitionMode::AutomaticAndManual}};
  return v;
}

// Each name is paired with its enumerator and not with a position, so the order of the pairs need
// not follow the numbers in ScaleWay.
template <>
const std::vector<std::pair<std::string, ScaleWay>>& eng::EnumInfo<ScaleWay>::Values() {
  static const std::vector<std::pair<std::string, ScaleWay>> v{{"Decrease", ScaleWay::Decrease},
                                                               {"Increase", ScaleWay::Increase}};
  return v;
}

namespace {

// One template serves the condition classes because they inherit the same five members from
// ConditionData. The field types follow from C: m_ComparedLocal is a bool in BoolConditionData and
// a float in FloatConditionData. For example, a float condition with m_Data at 5, m_compareLocal
// set, m_ComparedLocal at 3 and Greater compares to 1 and holds.
template <class C>
void RegisterCondition(eng::Registry& r, const char* name) {
  // Record's result depends on C, so the member template Base needs the template keyword; without
  // it the angle bracket would be parsed as a less-than sign.
  r.Record<C>(name)
      .template Base<IStateMachineTransitionCompare>()
      .Field("m_Data", &C::m_Data)
      .Field("m_compareLocal", &C::m_compareLocal)
      .Field("m_ComparedLocal", &C::m_ComparedLocal)
      .Field("m_ComparedData", &C::m_ComparedData)
      .Field("m_comparison", &C::m_comparison);
}

void RegisterEvents(eng::Registry& r) {
  // Invoke is pure virtual here, so the operation registered on the base runs the derived asset's
  // version; for Event that raises the hub event named after the asset.
  r.Asset<BaseEvent>("BaseEvent").Field("Description", &BaseEvent::Description).Op("Invoke", &BaseEvent::Invoke);
  r.Asset<Event>("Event").Base<BaseEvent>();
  // Only the authored members are listed. The subscribed name and flag are runtime state that
  // OnEnable sets up again.
  r.Component<EventListener>("EventListener")
      .Field("m_event", &EventListener::m_event)
      .Field("OnInvoked", &EventListener::OnInvoked);
}

// Each base is registered ahead of the records that name it, first for the behaviours and then for
// the conditions. A new behaviour or condition type belongs after its base.
void RegisterStateMachine(eng::Registry& r) {
  r.Record<IStateBehaviour>("IStateBehaviour");
  // There are no fields to list: the cached event names are derived from the parent state at the
  // first notification.
  r.Record<BasicStateBehaviour>("BasicStateBehaviour").Base<IStateBehaviour>();
  r.Record<EventStateBehaviour>("EventStateBehaviour")
      .Base<IStateBehaviour>()
      .Field("_name", &EventStateBehaviour::_name)
      .Field("onEnter", &EventStateBehaviour::onEnter)
      .Field("onUpdate", &EventStateBehaviour::onUpdate)
      .Field("onExit", &EventStateBehaviour::onExit)
      .Field("onFixedUpdate", &EventStateBehaviour::onFixedUpdate);
  r.Record<NestedState>("NestedState").Base<IStateBehaviour>().Field("state", &NestedState::state);
  r.Asset<State>("State").Field("stateBehaviours", &State::stateBehaviours);

  r.Record<IStateMachineTransitionCompare>("IStateMachineTransitionCompare");
  // The string is the name the type is registered under, given separately from the class, so both
  // have to be changed together in a rename.
  RegisterCondition<BoolConditionData>(r, "BoolConditionData");
  RegisterCondition<FloatConditionData>(r, "FloatConditionData");
  RegisterCondition<IntConditionData>(r, "IntConditionData");
  RegisterCondition<StringConditionData>(r, "StringConditionData");

  r.Record<StateTransition>("StateTransition")
      .Field("startState", &StateTransition::startState)
      .Field("endState", &StateTransition::endState)
      .Field("transitionMode", &StateTransition::transitionMode)
      .Field("transitionConditions", &StateTransition::transitionConditions);
  // StartTransition is registered as an operation next to the data fields, so a change to its
  // signature also affects whatever calls it by name.
  r.Asset<StateMachineDescription>("StateMachineDescription")
      .Field("_stateTransitions", &StateMachineDescription::_stateTransitions)
      .Field("_startingState", &StateMachineDescription::_startingState)
      .Op("StartTransition", &StateMachineDescription::StartTransition);
  r.Component<StateMachineManager>("StateMachineManager").Field("description", &StateMachineManager::description);

  r.Component<StateEventListener>("StateEventListener")
      .Field("state", &StateEventListener::state)
      .Field("onEnterState", &StateEventListener::onEnterState)
      .Field("onExitState", &StateEventListener::onExitState)
      .Field("onUpdateState", &StateEventListener::onUpdateState)
      .Field("onFixedUpdateState", &StateEventListener::onFixedUpdateState);
  r.Component<StateTransitionListener>("StateTransitionListener")
      .Field("stateMachine", &StateTransitionListener::stateMachine)
      .Field("startState", &StateTransitionListener::startState)
      .Field("endState", &StateTransitionListener::endState)
      .Field("onTransition", &StateTransitionListener::onTransition);
}

void RegisterGameStates(eng::Registry& r) {
  // The four states are grouped in a plain record, which comes ahead of the component that has a
  // statesBank field.
  r.Record<StatesBank>("StatesBank")
      .Field("menuState", &StatesBank::menuState)
      .Field("inGameState", &StatesBank::inGameState)
      .Field("winState", &StatesBank::winState)
      .Field("failState", &StatesBank::failState);
  using Manager = StateTransitionManager;
  // The cast on SetState spells out the signature taking a State pointer, which the address of an
  // overloaded method needs before it can be passed on.
  r.Component<Manager>("StateTransitionManager")
      .Field("stateMachineManager", &Manager::stateMachineManager)
      .Field("statesBank", &Manager::statesBank)
      .Op("SetState", static_cast<void (Manager::*)(State*)>(&Manager::SetState));
}

void RegisterLevels(eng::Registry& r) {
  r.Component<Level>("Level");
  r.Asset<LevelData>("LevelData")
      .Field("isLooped", &LevelData::isLooped)
      .Field("levelPrefab", &LevelData::levelPrefab);
  // A chapter refers to LevelData, so the chapter is registered after it. The order of subLevels
  // carries meaning and has to be kept.
  r.Asset<ChapterData>("ChapterData").Field("subLevels", &ChapterData::subLevels);
  r.Asset<LevelsBank>("LevelsBank").Field("chapters", &LevelsBank::chapters);
  r.Component<LevelTitle>("LevelTitle").Field("title", &LevelTitle::title);
  r.Component<LevelTitleLabel>("LevelTitleLabel")
      .Field("levelsBank", &LevelTitleLabel::levelsBank)
      .Field("label", &LevelTitleLabel::label)
      .Field("prefix", &LevelTitleLabel::prefix)
      .Field("showNumber", &LevelTitleLabel::showNumber)
      .Field("showName", &LevelTitleLabel::showName)
      .Op("Refresh", &LevelTitleLabel::Refresh);
  // The cast on LoadLevel selects the form without arguments, so the operation takes no level
  // number from its caller.
  r.Component<LevelLoader>("LevelLoader")
      .Field("levelsBank", &LevelLoader::levelsBank)
      .Field("levelID", &LevelLoader::levelID)
      .Op("LoadLevel", static_cast<void (LevelLoader::*)()>(&LevelLoader::LoadLevel))
      .Op("NextLevel", &LevelLoader::NextLevel)
      .Op("PreviousLevel", &LevelLoader::PreviousLevel)
      .Op("SetLevel", &LevelLoader::SetLevel)
      .Op("IncrementLevelID", &LevelLoader::IncrementLevelID)
      .Op("DecrementLevelID", &LevelLoader::DecrementLevelID);
}

// Buttons and widgets that need no more of the UI than the pointer notifications.
void RegisterWidgets(eng::Registry& r) {
  // The key type goes ahead of the curve that holds a vector of it, and the curve goes ahead of
  // ButtonAnimations, whose loopCurve is one.
  r.Record<EaseCurveKey>("EaseCurveKey");
  r.Record<EaseCurve>("EaseCurve");
  r.Asset<ButtonAnimations>("ButtonAnimations");
  r.Component<ButtonHolding>("ButtonHolding");
  // No fields are listed for the relay: ButtonHolding adds it in OnCreate when onScrollRect is
  // set, and fills in its button reference there.
  r.Component<ButtonScrollRelay>("ButtonScrollRelay");
  r.Component<RandomChildDisplay>("RandomChildDisplay");
}

}  // namespace

// The order follows the references between the groups: EventStateBehaviour has Event fields, so
// events precede the state machine, and the game states build on the state machine's types. A new
// group belongs after those it refers to.
void RegisterFlowTypes(eng::Registry& r) {
  RegisterCoreTypes(r);  // the conditions test the core's observable values (BoolData included)
  RegisterEvents(r);
  RegisterStateMachine(r);
  RegisterGameStates(r);
  RegisterLevels(r);
  RegisterWidgets(r);
}
