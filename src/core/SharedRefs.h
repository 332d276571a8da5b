// Shared references: data assets through which components find the avatar and the joystick.
#pragma once

#include "platform/DataAsset.h"

class Player;
class CustomJoystick;

// Written by the avatar on creation, read by the guide arrow.
class PlayerRef : public eng::DataAsset {
 public:
  Player* player = nullptr;
};

// Written by the on-screen joystick on its first frame, read by the joystick controller.
class JoystickRef : public eng::DataAsset {
 public:
  CustomJoystick* joystick = nullptr;
};
