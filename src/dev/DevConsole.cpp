// The development console's switch, its actions and its window.
#include "dev/DevConsole.h"

#include <vector>

#include "camera/FpsDisplay.h"
#include "economy/MoneyManager.h"
#include "flow/DevOptions.h"
#include "platform/DataAsset.h"
#include "platform/Prefs.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/devui/DebugUi.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "settings/SettingsData.h"

namespace {
bool g_enabled = false;
DevConsole* g_current = nullptr;
}  // namespace

DevConsole::DevConsole() { g_current = this; }

DevConsole::~DevConsole() {
  // Only the console still registered clears the pointer, so destroying an older one leaves a
  // newer one reachable through Current().
  if (g_current == this) g_current = nullptr;
}

void DevConsole::SetEnabled(bool enabled) {
  g_enabled = enabled;
  eng::ProcessReset::Register(eng::ResetStage::Game, "dev console", &DevConsole::ResetForTests);
}

bool DevConsole::IsEnabled() {
  if (g_enabled) return true;
  // Scanned on each call while the switch is off, so a debugMode set on a loaded asset counts from
  // the next query. Assets of other types fail the cast and are passed over.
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
  // The store is wiped before the reload is requested, so the reloaded scene starts from empty
  // preferences.
  eng::Prefs::Main().DeleteAll();
  eng::Application::RequestSceneReload();
}

void DevConsole::SetFrameRateDisplay(bool show) {
  showFps_ = show;
  for (const auto& asset : eng::AssetLibrary::All())
    if (auto* settings = dynamic_cast<SettingsData*>(asset.get())) settings->showFPS = show;
  if (eng::Scene* scene = eng::Scene::Active()) {
    std::vector<FpsDisplay*> displays;
    // The true argument takes in inactive objects too; without them a display hidden earlier could
    // not be shown again.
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
  // The key is tested first, so the asset scan in IsEnabled() runs only on a frame with a press.
  if (eng::Input::GetKeyDown(eng::Key::Backquote) && IsEnabled()) Toggle();
}

void DevConsole::OnRender() {
  if (!open_ && !showFps_) return;
  eng::RenderSystem* system = eng::RenderSystem::Current();
  // When BeginFrame fails, nothing is drawn and EndFrame is not reached; the two must stay paired.
  if (!system || !layer_.BeginFrame(*system, eng::Time::unscaledDeltaTime())) return;
  if (open_) DrawConsole();
  if (showFps_ && !SceneShowsFrameRate()) DrawFrameRate();
  layer_.EndFrame();
}

void DevConsole::DrawConsole() {
  namespace ui = eng::debugui;
  // The panel's close box writes to this copy, which goes back to open_ after the panel ends.
  bool open = open_;
  if (ui::BeginPanel("Development console", &open, glm::vec2(12.f, 12.f), 300.f)) {
    if (ui::Button("Next level")) NextLevel();
    ui::InputInt("##level", &levelNumber_, 1, 10);
    ui::SameLine();
    if (ui::Button("Load level")) LoadLevel(levelNumber_);
    ui::Separator();
    ui::InputFloat("##money", &moneyAmount_, 100.f, 1000.f, "%.0f");
    ui::SameLine();
    if (ui::Button("Add money")) AddMoney(moneyAmount_);
    ui::Separator();
    // The checkbox edits a copy so that a change goes through SetFrameRateDisplay, which also
    // updates the settings and the scene's displays.
    bool fps = showFps_;
    if (ui::Checkbox("Frame-rate display", &fps)) SetFrameRateDisplay(fps);
    if (ui::Button("Reset data")) ResetData();
  }
  // Runs even when BeginPanel returns false, as it does for a collapsed panel.
  ui::EndPanel();
  open_ = open;
}

void DevConsole::DrawFrameRate() {
  namespace ui = eng::debugui;
  const double rate = ui::FrameRate();
  // Frame time is derived from the rate: 50 FPS gives 20.00 ms. A rate of zero prints 0.00 instead
  // of dividing by it.
  if (ui::BeginCornerNote("##fps", 12.f, 0.5f)) ui::Text("%.0f FPS  %.2f ms", rate, rate > 0.0 ? 1000.0 / rate : 0.0);
  ui::EndPanel();
}
