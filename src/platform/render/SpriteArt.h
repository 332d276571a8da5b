// The sprites drawn by code at start-up: icons, UI shapes and the joystick, as RGBA pictures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/SpritePainter.h"

namespace eng {

// Names of the built-in sprites. White ones are meant to be tinted by the UI colour:
//   circle, ring, rounded (nine-slice), arrow (points up), lock, gear, speaker,
//   speaker_off, vibrate, joystick_base, joystick_handle;
// in their own colours: burger, broccoli, note (a bank note).
const std::vector<std::string>& BuiltInSpriteNames();

// Paints a built-in sprite; false for an unknown name. Needs no GPU.
bool DrawBuiltInSprite(std::string_view name, SpriteBitmap& out);

}  // namespace eng
