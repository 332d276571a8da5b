// Registration of the UI components with the data registry.
#pragma once

namespace eng {

class Registry;

// RectTransform, Canvas, CanvasGroup, RectMask, ScrollRect and OnScreenJoystick with their
// authored fields. Call it after RegisterEngineTypes and before game types that derive
// from these (a joystick deriving from OnScreenJoystick).
void RegisterUiTypes(Registry& registry);

}  // namespace eng
