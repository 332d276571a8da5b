// Keyboard and gamepad play of the panels: presses the front panel's buttons, walks its focus,
// and tells the avatar's controls when play has the keys.
#pragma once

#include <glm/glm.hpp>

#include "flow/ButtonHolding.h"
#include "flow/State.h"
#include "flow/StateMachineManager.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

namespace eng {
class RectTransform;
class UiEventSystem;
}
class PanelKeys;

// One per scene. The front panel is the open UIBehaviourBase (see isOpen) whose canvas has
// the highest sorting order. Each frame:
//   - Return, Space or gamepad A going down presses the front panel's focused button
//     through the UI event system, exactly where a tap would land (press now, release and
//     click when the last of those keys comes up), so the button animates and sounds;
//   - Escape or gamepad B does the same with the front panel's back button, or with
//     playBackButton when no panel is open and the game is in play;
//   - Up / W / Left / A / d-pad up or left / a flick of the left stick, and Down / S /
//     Right / D / d-pad down or right / Tab (LeftShift + Tab goes back) move the focus
//     along the front panel's focusOrder, skipping buttons that do not take the pointer;
//   - focusMarker, when set, frames the focused button while the keys are in use (from a
//     navigation key until the next pointer press).
// A button can be pressed only where a tap at its centre would land on it: active, its
// image catching the pointer and nothing covering it, so a button resting after a click
// (blockRaycastingAfterClick) or under the transition sheet ignores the keys as it ignores
// taps. Without a UI event system the keys press nothing.
class PanelNavigator : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<PanelNavigator>& t);

  eng::Ref<StateMachineManager> flow;        // the game's machine; empty: always in play
  eng::Ref<State> playState;                 // the state in which the avatar may move
  eng::Ref<ButtonHolding> playBackButton;    // what backing out in play presses (settings)
  eng::Ref<eng::RectTransform> focusMarker;  // a frame on a screen canvas above the panels
  float focusPadding = 14.f;                 // canvas units the frame stands out around a button

  // The navigator of the loaded scene (the last one enabled), or null.
  static PanelNavigator* Current();
  // The open panel in front, or null.
  static UIBehaviourBase* FrontPanel();
  // Whether steering may move the avatar: no panel is open, and the current navigator's
  // flow (if it has one) is in playState. True in a scene with neither.
  static bool PlayHasControls();

  // The flow is in playState (true without a flow or playState).
  bool InPlay() const;
  ButtonHolding* focused() const { return focus_.Get(); }
  // Whether the keys were used since the last pointer press.
  bool keysInUse() const { return keysInUse_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  // Active, enabled and on a shown canvas.
  static bool Shown(const ButtonHolding* button);
  // Shown, and its image catches the pointer.
  static bool Pressable(const ButtonHolding* button);
  // Pressable, and a tap at its centre would land on it (nothing covers it, such as the
  // transition sheet), by this frame's layout.
  static bool Reachable(const ButtonHolding* button, eng::UiEventSystem& ui);
  // The first pressable of the default button and the focus order, or null.
  static ButtonHolding* FirstFocus(const PanelKeys& keys);
  // Moves the focus `step` places along the focus order (wrapping).
  void MoveFocus(const PanelKeys& keys, int step);
  // -1, 0 or +1: the focus step the keys ask for this frame.
  int FocusStep();
  void PlaceMarker();

  eng::Ref<UIBehaviourBase> front_;
  eng::Ref<ButtonHolding> focus_;
  bool submitHeld_ = false;
  bool backHeld_ = false;
  bool keysInUse_ = false;
  int stickStep_ = 0;  // the stick's last flick direction until it returns to rest
};
