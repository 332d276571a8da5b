// The transition sequence and its four midpoint forms.
#include "flow/TransitionScreenManager.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"

// Each trigger overload calls BeginTransition at once and then hands its own coroutine to
// StartRoutine; the coroutines differ only in what they do between CoverIn and PlayOut. Those two
// start a clip and return its length, which becomes the wait that follows. OnCreate has to come
// before any trigger, since it finds the canvas and the screen that the other methods use.
void TransitionScreenManager::Describe(eng::TypeBuilder<TransitionScreenManager>& t) {
  using M = TransitionScreenManager;
  // Data binds one name per form: without an argument (or with a state), or with an event.
  t.Field("stateMachine", &M::stateMachine)
      .Field("outOnAwake", &M::outOnAwake)
      .Field("transitionScreen", &M::transitionScreen)
      .Op("TriggerTransition", static_cast<void (M::*)(State*)>(&M::TriggerTransition))
      .Op("TriggerTransitionEvent", static_cast<void (M::*)(Event*)>(&M::TriggerTransition));
}

void TransitionScreenManager::OnCreate() {
  canvas = gameObject().GetComponent<eng::Canvas>();
  if (eng::Canvas* c = canvas.Get()) c->SetEnabled(false);
  // An authored screen wins and the child search is only the fallback. It has to come before Init,
  // which would otherwise be skipped for a screen found this way.
  if (!transitionScreen) transitionScreen = gameObject().GetComponentInChildren<TransitionScreen>();
  if (TransitionScreen* screen = transitionScreen.Get()) screen->Init();
}

void TransitionScreenManager::BeginTransition() {
  if (eng::Canvas* c = canvas.Get()) c->SetEnabled(true);
  // Init left the screen's object inactive, so it is switched on here, before the coroutine starts
  // the covering clip.
  if (TransitionScreen* screen = transitionScreen.Get()) screen->gameObject().SetActive(true);
}

float TransitionScreenManager::CoverIn() {
  TransitionScreen* screen = transitionScreen.Get();
  // Without a screen the wait is 0 s, so the midpoint action still runs.
  return screen ? screen->StartIn() : 0.f;
}

float TransitionScreenManager::PlayOut() {
  TransitionScreen* screen = transitionScreen.Get();
  return screen ? screen->StartOut() : 0.f;
}

void TransitionScreenManager::EndTransition() {
  if (TransitionScreen* screen = transitionScreen.Get()) screen->gameObject().SetActive(false);
}

void TransitionScreenManager::TriggerTransition() {
  BeginTransition();
  StartRoutine(TransitionPlain());
}

void TransitionScreenManager::TriggerTransition(std::function<void()> function) {
  BeginTransition();
  // The coroutine takes the function by value and so keeps its own copy until the midpoint, long
  // after this call has returned.
  StartRoutine(TransitionFunction(std::move(function)));
}

void TransitionScreenManager::TriggerTransition(Event* optionalEvent) {
  BeginTransition();
  StartRoutine(TransitionEvent(optionalEvent));
}

void TransitionScreenManager::TriggerTransition(State* optionalState) {
  BeginTransition();
  StartRoutine(TransitionState(optionalState));
}

eng::Routine TransitionScreenManager::TransitionPlain() {
  // The call starts the clip and its result sets the wait: with clips of 0.5 s and 0.4 s,
  // EndTransition runs about 0.9 s after the start.
  co_await eng::WaitSeconds(CoverIn());
  co_await eng::WaitSeconds(PlayOut());
  EndTransition();
}

eng::Routine TransitionScreenManager::TransitionFunction(std::function<void()> function) {
  co_await eng::WaitSeconds(CoverIn());
  if (function) function();
  co_await eng::WaitSeconds(PlayOut());
  EndTransition();
}

eng::Routine TransitionScreenManager::TransitionEvent(eng::Ref<Event> optionalEvent) {
  co_await eng::WaitSeconds(CoverIn());
  // The reference is resolved only after the covering wait, not when the transition was triggered.
  if (Event* e = optionalEvent.Get()) e->Invoke();
  co_await eng::WaitSeconds(PlayOut());
  EndTransition();
}

eng::Routine TransitionScreenManager::TransitionState(eng::Ref<State> optionalState) {
  co_await eng::WaitSeconds(CoverIn());
  // A null state is still passed on to StartTransition; only a missing machine skips the call.
  if (StateMachineDescription* machine = stateMachine.Get()) machine->StartTransition(optionalState.Get());
  co_await eng::WaitSeconds(PlayOut());
  EndTransition();
}
