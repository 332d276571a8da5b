// Clips the drawing and the pointer hits of the elements under it to its own rectangle.
#pragma once

#include "platform/Component.h"

namespace eng {

// Put it on a scroll view's viewport. Clipping is by the screen-aligned box of the
// rectangle, on screen canvases only; nested masks intersect.
class RectMask : public Component {};

}  // namespace eng
