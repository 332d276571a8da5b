// Shared references: data assets through which components find the avatar and the joystick.
#pragma once

#include "platform/DataAsset.h"
#include "platform/Object.h"

class Player;
class CustomJoystick;

// Written by the avatar on creation, read by the guide arrow.
class PlayerRef : public eng::DataAsset {
 public:
  eng::Ref<Player> player;  // reads as empty once the avatar is destroyed (scene reload)
};

// Written by the on-screen joystick on its first frame, read by the joystick controller.
class JoystickRef : public eng::DataAsset {
 public:
  eng::Ref<CustomJoystick> joystick;  // reads as empty once the joystick is destroyed
};
