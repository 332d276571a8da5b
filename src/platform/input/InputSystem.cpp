// InputSystem: the frame loop's input step.
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/UiScreen.h"

namespace eng {

void InputSystem::OnInput() {
  Input::BeginFrame();
  window_ = WindowEvents{};
  if (pumpSdl_) PumpSdlEvents(window_);
  if (script_) script_->Feed(frame_, UiScreenSize());
  ++frame_;
}

}  // namespace eng
