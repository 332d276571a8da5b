// Registration of the joystick and its controller with the data registry.
#pragma once

namespace eng {
class Registry;
}

// Registers CustomJoystick (and the platform joystick it builds on) and JoystickController.
// Calling it again does nothing.
void RegisterPlayerControlTypes(eng::Registry& registry);
