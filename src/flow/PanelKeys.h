// What the keyboard and a gamepad do on one panel: its default and back buttons and its focus order.
#pragma once

#include <vector>

#include "flow/ButtonHolding.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Registry.h"

// Sits beside the panel's UIBehaviourBase. While the panel is the front one (see
// PanelNavigator), Return, Space and gamepad A press the focused button, which starts as
// defaultButton each time the panel comes to the front; Escape and gamepad B press
// backButton; the arrow and steering keys, Tab and the d-pad walk focusOrder. A panel
// without it, or with empty fields, simply has nothing for those keys.
class PanelKeys : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<PanelKeys>& t) {
    t.Field("defaultButton", &PanelKeys::defaultButton)
        .Field("backButton", &PanelKeys::backButton)
        .Field("focusOrder", &PanelKeys::focusOrder);
  }

  eng::Ref<ButtonHolding> defaultButton;  // play, continue or close; focused first
  eng::Ref<ButtonHolding> backButton;     // what backing out of the panel presses
  // The buttons focus walks through, in reading order (the default one among them or not).
  std::vector<eng::Ref<ButtonHolding>> focusOrder;
};
