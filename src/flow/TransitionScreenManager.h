// Runs full-screen transitions: cover, act at the midpoint, uncover.
#pragma once

#include <functional>

#include "flow/Event.h"
#include "flow/State.h"
#include "flow/StateMachineDescription.h"
#include "flow/TransitionScreen.h"
#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/ui/Canvas.h"

// A transition enables the manager's canvas, shows the screen, plays the covering clip,
// waits its length, runs the midpoint action, plays the uncovering clip, waits its length
// and hides the screen again (the canvas stays enabled). Triggers are neither queued nor
// refused: a trigger during a transition starts a second, overlapping one. Deactivating
// the manager's object stops a pending transition where it is.
class TransitionScreenManager : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<TransitionScreenManager>& t);

  eng::Ref<StateMachineDescription> stateMachine;  // the machine the state form switches
  bool outOnAwake = false;                         // carried by the component; nothing reads it
  eng::Ref<TransitionScreen> transitionScreen;     // authored, or the first one below the manager
  eng::Ref<eng::Canvas> canvas;                    // the canvas on this object, found on creation

  // Midpoint: nothing.
  void TriggerTransition();
  // Midpoint: the function (skipped when empty).
  void TriggerTransition(std::function<void()> function);
  // Midpoint: the event's Invoke (skipped without an event).
  void TriggerTransition(Event* optionalEvent);
  // Midpoint: StartTransition(optionalState) on stateMachine (skipped without a machine).
  void TriggerTransition(State* optionalState);

  void OnCreate() override;

 private:
  // Enables the canvas and shows the screen.
  void BeginTransition();
  float CoverIn();
  eng::Routine TransitionPlain();
  eng::Routine TransitionFunction(std::function<void()> function);
  eng::Routine TransitionEvent(eng::Ref<Event> optionalEvent);
  eng::Routine TransitionState(eng::Ref<State> optionalState);
  float PlayOut();
  void EndTransition();
};
