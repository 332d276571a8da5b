// Registration of the joystick and its controller with the data registry.
#include "player/PlayerControlTypes.h"

#include "platform/Registry.h"
#include "platform/ui/UiTypes.h"
#include "player/CustomJoystick.h"
#include "player/JoystickController.h"

void RegisterPlayerControlTypes(eng::Registry& r) {
  eng::RegisterUiTypes(r);  // the platform joystick, base of CustomJoystick
  r.Component<CustomJoystick>("CustomJoystick");
  r.Component<JoystickController>("JoystickController");
}
