// The development UI's ImGui context, its input from eng::Input and its drawing through ImGui's
// OpenGL 3 back end.
#include "platform/devui/DebugUiLayer.h"

#include <algorithm>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "platform/input/Input.h"
#include "platform/render/internal/GlApi.h"
#include "platform/render/RenderSystem.h"

namespace {

ImGuiContext* AsContext(void* p) { return static_cast<ImGuiContext*>(p); }

// The keys ImGui's text fields and navigation read, mapped to our key indices.
struct KeyPair {
  ImGuiKey_ imgui;
  eng::Key key;
};
constexpr KeyPair kKeys[] = {
    {ImGuiKey_Tab, eng::Key::Tab},       {ImGuiKey_LeftArrow, eng::Key::Left}, {ImGuiKey_RightArrow, eng::Key::Right},
    {ImGuiKey_UpArrow, eng::Key::Up},    {ImGuiKey_DownArrow, eng::Key::Down}, {ImGuiKey_Backspace, eng::Key::Backspace},
    {ImGuiKey_Space, eng::Key::Space},   {ImGuiKey_Enter, eng::Key::Return},   {ImGuiKey_Escape, eng::Key::Escape},
};

}  // namespace

namespace eng {

DebugUiLayer::~DebugUiLayer() {
  // The GL objects die with their context; only a live one is asked to delete them.
  if (backend_ && eng::RenderSystem::Current() == system_) {
    Shutdown();
    return;
  }
  if (context_) ImGui::DestroyContext(AsContext(context_));
  context_ = nullptr;
}

bool DebugUiLayer::Init(eng::RenderSystem& system) {
  if (!context_) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(AsContext(context_));
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the game writes no files of its own
    io.LogFilename = nullptr;
    for (const KeyPair& k : kKeys) io.KeyMap[k.imgui] = static_cast<int>(k.key);
    ImGui::StyleColorsDark();
  }
  ImGui::SetCurrentContext(AsContext(context_));
  if (!backend_) {
    backend_ = ImGui_ImplOpenGL3_Init(eng::gl::kShaderVersionLine);
    system_ = &system;
  }
  return backend_;
}

void DebugUiLayer::Shutdown() {
  if (!context_) return;
  ImGui::SetCurrentContext(AsContext(context_));
  if (backend_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(AsContext(context_));
  context_ = nullptr;
  backend_ = false;
  system_ = nullptr;
}

bool DebugUiLayer::BeginFrame(eng::RenderSystem& system, float unscaledDelta) {
  if (!system.IsInitialized() || system.IsHeadless() || system.window().NativeWindow() == nullptr) return false;
  if (backend_ && system_ != &system) {
    // A new render system means a new GL context: the old draw objects are gone with it.
    ImGui::DestroyContext(AsContext(context_));
    context_ = nullptr;
    backend_ = false;
  }
  if (!Init(system)) return false;
  const int width = system.renderer().ScreenWidth();
  const int height = system.renderer().ScreenHeight();
  if (width <= 0 || height <= 0) return false;
  ImGui_ImplOpenGL3_NewFrame();
  FeedInput(width, height, unscaledDelta);
  ImGui::NewFrame();
  return true;
}

void DebugUiLayer::FeedInput(int width, int height, float unscaledDelta) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
  io.DeltaTime = std::max(unscaledDelta, 1e-4f);
  // Our pointer has its origin at the bottom-left; ImGui's at the top-left.
  const glm::vec2 mouse = eng::Input::mousePosition();
  io.MousePos = ImVec2(mouse.x, static_cast<float>(height) - mouse.y);
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = eng::Input::GetMouseButton(b);
  io.MouseWheel = eng::Input::mouseScrollDelta().y;
  io.MouseWheelH = eng::Input::mouseScrollDelta().x;
  for (const KeyPair& k : kKeys) io.KeysDown[static_cast<int>(k.key)] = eng::Input::GetKey(k.key);
  io.KeyShift = eng::Input::GetKey(eng::Key::LeftShift);
}

void DebugUiLayer::EndFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool DebugUiLayer::WantsPointer() const {
  if (!context_) return false;
  ImGui::SetCurrentContext(AsContext(context_));
  return ImGui::GetIO().WantCaptureMouse;
}

}  // namespace eng
