// The contract of a UI panel: it can be opened and closed.
#pragma once

#include "platform/Component.h"

// Panels are opened and closed by code (the shop, the onboarding) and by bound actions
// (buttons, state listeners) through "UIBehaviour.Open" / "UIBehaviour.Close".
class UIBehaviour : public eng::Component {
 public:
  virtual void Open() = 0;
  virtual void Close() = 0;
};
