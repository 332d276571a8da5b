// The development console: level, money, data and frame-rate actions behind the backquote key.
#pragma once

#include "platform/Engine.h"
#include "platform/devui/DebugUiLayer.h"

// An engine system; add it after the render system so it draws over the finished picture:
//   DevConsole console;  Engine::AddSystem(&console);  ...  console.Shutdown();  (before the
//   render system shuts down)
// The backquote key opens and closes it while it is enabled: by SetEnabled(true) (the
// --dev flag) or by the debugMode of a loaded SettingsData asset. A normal start has it off.
// The actions work headless as well; only the drawing needs a window.
class DevConsole : public eng::EngineSystem {
 public:
  DevConsole();
  ~DevConsole() override;
  DevConsole(const DevConsole&) = delete;
  DevConsole& operator=(const DevConsole&) = delete;

  // The --dev switch (off by default).
  static void SetEnabled(bool enabled);
  // The switch, or debugMode of a loaded SettingsData asset.
  static bool IsEnabled();
  // The most recently made console that still exists, or null.
  static DevConsole* Current();

  bool isOpen() const { return open_; }
  void SetOpen(bool open) { open_ = open && IsEnabled(); }
  void Toggle() { SetOpen(!open_); }

  // The actions the console offers.
  void NextLevel();              // the development options' next-level action
  void LoadLevel(int levelID);   // the development options' load-level action
  void AddMoney(float amount);   // into the scene's money store, if there is one
  void ResetData();              // wipes the preference store and reloads the scene
  // Shows or hides the frame-rate display: the scene's FpsDisplay objects and the showFPS
  // setting they read when a scene loads; without such an object the console draws its own
  // counter.
  void SetFrameRateDisplay(bool show);
  bool frameRateDisplay() const { return showFps_; }

  // Drops the drawing resources; call it while the window's GL context is alive.
  void Shutdown();

  eng::SystemOrder order() const override { return eng::SystemOrder::Tools; }
  void OnLateFrame() override;
  void OnRender() override;

  static void ResetForTests();

 private:
  void DrawConsole();
  void DrawFrameRate();
  // An active FpsDisplay in the active scene shows the rate already.
  static bool SceneShowsFrameRate();

  eng::DebugUiLayer layer_;
  bool open_ = false;
  bool showFps_ = false;
  int levelNumber_ = 0;
  float moneyAmount_ = 1000.f;
};
