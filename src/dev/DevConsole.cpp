// The development console's switch, its actions and its ImGui window.
#include "dev/DevConsole.h"

#include <imgui.h>

#include <vector>

#include "camera/FpsDisplay.h"
#include "economy/MoneyManager.h"
#include "flow/DevOptions.h"
#include "platform/DataAsset.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "settings/SettingsData.h"

namespace {
bool g_enabled = false;
DevConsole* g_current = nullptr;
}  // namespace

DevConsole::DevConsole() { g_current = this; }

DevConsole::~DevConsole() {
  if (g_current == this) g_current = nullptr;
}

void DevConsole::SetEnabled(bool enabled) { g_enabled = enabled; }

bool DevConsole::IsEnabled() {
  if (g_enabled) return true;
  for (const auto& asset : eng::AssetLibrary::All())
    if (const auto* settings = dynamic_cast<const SettingsData*>(asset.get()); settings && settings->debugMode)
      return true;
  return false;
}

DevConsole* DevConsole::Current() { return g_current; }

void DevConsole::ResetForTests() { g_enabled = false; }

void DevConsole::NextLevel() { DevOptions::Main().NextLevel(); }

void DevConsole::LoadLevel(int levelID) { DevOptions::Main().LoadLevel(levelID); }

void DevConsole::AddMoney(float amount) {
  eng::Scene* scene = eng::Scene::Active();
  if (MoneyManager* money = scene ? scene->FindObjectOfType<MoneyManager>() : nullptr) money->AddMoney(amount);
}

void DevConsole::ResetData() {
  eng::Prefs::Main().DeleteAll();
  eng::Application::RequestSceneReload();
}

void DevConsole::SetFrameRateDisplay(bool show) {
  showFps_ = show;
  for (const auto& asset : eng::AssetLibrary::All())
    if (auto* settings = dynamic_cast<SettingsData*>(asset.get())) settings->showFPS = show;
  if (eng::Scene* scene = eng::Scene::Active()) {
    std::vector<FpsDisplay*> displays;
    scene->FindObjectsOfType<FpsDisplay>(displays, true);
    for (FpsDisplay* d : displays) d->gameObject().SetActive(show);
  }
}

bool DevConsole::SceneShowsFrameRate() {
  eng::Scene* scene = eng::Scene::Active();
  return scene && scene->FindObjectOfType<FpsDisplay>() != nullptr;
}

void DevConsole::Shutdown() { layer_.Shutdown(); }

void DevConsole::OnLateFrame() {
  if (eng::Input::GetKeyDown(eng::Key::Backquote) && IsEnabled()) Toggle();
}

void DevConsole::OnRender() {
  if (!open_ && !showFps_) return;
  eng::RenderSystem* system = eng::RenderSystem::Current();
  if (!system || !layer_.BeginFrame(*system, eng::Time::unscaledDeltaTime())) return;
  if (open_) DrawConsole();
  if (showFps_ && !SceneShowsFrameRate()) DrawFrameRate();
  layer_.EndFrame();
}

void DevConsole::DrawConsole() {
  ImGui::SetNextWindowPos(ImVec2(12.f, 12.f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(300.f, 0.f), ImGuiCond_FirstUseEver);
  bool open = open_;
  if (ImGui::Begin("Development console", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    if (ImGui::Button("Next level")) NextLevel();
    ImGui::InputInt("##level", &levelNumber_, 1, 10);
    ImGui::SameLine();
    if (ImGui::Button("Load level")) LoadLevel(levelNumber_);
    ImGui::Separator();
    ImGui::InputFloat("##money", &moneyAmount_, 100.f, 1000.f, "%.0f");
    ImGui::SameLine();
    if (ImGui::Button("Add money")) AddMoney(moneyAmount_);
    ImGui::Separator();
    bool fps = showFps_;
    if (ImGui::Checkbox("Frame-rate display", &fps)) SetFrameRateDisplay(fps);
    if (ImGui::Button("Reset data")) ResetData();
  }
  ImGui::End();
  open_ = open;
}

void DevConsole::DrawFrameRate() {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 12.f, 12.f), ImGuiCond_Always, ImVec2(1.f, 0.f));
  ImGui::SetNextWindowBgAlpha(0.5f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
  if (ImGui::Begin("##fps", nullptr, flags))
    ImGui::Text("%.0f FPS  %.2f ms", static_cast<double>(io.Framerate),
                io.Framerate > 0.f ? 1000.0 / static_cast<double>(io.Framerate) : 0.0);
  ImGui::End();
}
