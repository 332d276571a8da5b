// What the page and its tests read of a running game: progress, the avatar, and where the
// things a player walks to stand on the screen.
#pragma once

#include "platform/TypeInfo.h"

// One JSON object: "frames" (as given), the run statistics (state, money, meals served...),
// "avatar" (its world position) and "view": whether an onboarding text is up, the plates
// carried, where on the picture the avatar stands ([x, y] fractions of the picture from its
// top left corner), and the places a player walks to: the pickup pads by dish, the tables in
// play (with their order) and the bank notes waiting to be picked up, each with "at" (on the
// picture, as the avatar) and "world" (its [x, z] on the floor). A place behind the camera is
// left out. Without an active scene it holds only "frames".
eng::Json PageState(long long frames);
