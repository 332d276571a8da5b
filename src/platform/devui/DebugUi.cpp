// The development UI's widgets, drawn by Dear ImGui.
#include "platform/devui/DebugUi.h"

#include <cstdarg>

#include <imgui.h>

namespace eng::debugui {

// Forwards each call to Dear ImGui, so that callers need neither its header nor its types. The
// widgets act on ImGui's current context and go into the window opened last by BeginPanel or
// BeginCornerNote, which EndPanel closes. Values being edited stay in the caller's variables.
bool BeginPanel(const char* title, bool* open, glm::vec2 firstPosition, float width) {
  // FirstUseEver sets the place only once, so a panel moved by the player is not pulled back each
  // frame.
  ImGui::SetNextWindowPos(ImVec2(firstPosition.x, firstPosition.y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(width, 0.f), ImGuiCond_FirstUseEver);
  return ImGui::Begin(title, open, ImGuiWindowFlags_AlwaysAutoResize);
}

bool BeginCornerNote(const char* id, float margin, float backgroundAlpha) {
  const ImGuiIO& io = ImGui::GetIO();
  // The pivot (1, 0) anchors the window's top-right corner: with a display 1280 wide and a margin
  // of 10, the right edge stays at 1270 however long the text grows.
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - margin, margin), ImGuiCond_Always, ImVec2(1.f, 0.f));
  ImGui::SetNextWindowBgAlpha(backgroundAlpha);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
  return ImGui::Begin(id, nullptr, flags);
}

void EndPanel() { ImGui::End(); }

bool Button(const char* label) { return ImGui::Button(label); }

bool InputInt(const char* label, int* value, int step, int fastStep) {
  return ImGui::InputInt(label, value, step, fastStep);
}

bool InputFloat(const char* label, float* value, float step, float fastStep, const char* format) {
  return ImGui::InputFloat(label, value, step, fastStep, format);
}

bool Checkbox(const char* label, bool* value) { return ImGui::Checkbox(label, value); }

void Text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ImGui::TextV(format, args);
  va_end(args);
}

void SameLine() { ImGui::SameLine(); }

void Separator() { ImGui::Separator(); }

float FrameRate() { return ImGui::GetIO().Framerate; }

}  // namespace eng::debugui
