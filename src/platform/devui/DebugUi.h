// The widgets of the development UI: panels, buttons, number fields, check boxes and text,
// drawn between DebugUiLayer::BeginFrame and EndFrame.
#pragma once

#include <glm/vec2.hpp>

namespace eng::debugui {

// Every call below draws into the current frame of a DebugUiLayer, so it may only run between
// a BeginFrame that returned true and its EndFrame. Labels are shown and also identify the
// widget within its panel; the part from "##" on is not shown ("##money": no visible label).

// A panel sized to its content, first shown at `firstPosition` (pixels from the top-left) and
// `width` wide, where the player may move it. A close box sets `*open` to false. Returns
// whether its content is visible; EndPanel must follow either way.
bool BeginPanel(const char* title, bool* open, glm::vec2 firstPosition, float width);
// A see-through box of text without a frame or input, held `margin` pixels from the
// top-right corner of the screen. EndPanel must follow either way.
bool BeginCornerNote(const char* id, float margin, float backgroundAlpha);
void EndPanel();

// True on the frame the button is clicked.
bool Button(const char* label);
// A number field with -/+ steps; true when the value changed.
bool InputInt(const char* label, int* value, int step, int fastStep);
// `format` is a printf format for one double ("%.0f").
bool InputFloat(const char* label, float* value, float step, float fastStep, const char* format);
bool Checkbox(const char* label, bool* value);
// printf-style text.
void Text(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// The next widget goes on the same line as the last one.
void SameLine();
void Separator();

// Frames per second, averaged by the UI over its last frames.
float FrameRate();

}  // namespace eng::debugui
