// Set-up, the loop and tear-down of the restaurant executable.
#include "app/App.h"
#include "app/GameContent.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "camera/RendererImagePasses.h"
#include "dev/AutoPlayer.h"
#include "dev/DevConsole.h"
#include "platform/Analytics.h"
#include "platform/DataError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/RunStats.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/animation/ParticleDrawing.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiEventSystem.h"

namespace {

std::atomic<bool> g_quit{false};
void OnSignal(int) { g_quit = true; }

// Frame times in fixed memory, however long the run.
using FrameTimes = eng::FrameTimeStats;

bool WriteStats(const std::string& target, const eng::Json& stats) {
  const std::string text = stats.dump(2) + "\n";
  if (target == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) {
    eng::Log::Error("cannot write the statistics file " + target);
    return false;
  }
  out << text;
  return static_cast<bool>(out);
}

eng::RenderSystemDef RenderDef(const CommandLine& options, eng::WindowMode mode) {
  eng::RenderSystemDef def;
  def.window.width = options.width;
  def.window.height = options.height;
  def.window.mode = mode;
  def.window.targetFrameRate = eng::Application::GetTargetFrameRate();
  def.renderer.width = options.width;
  def.renderer.height = options.height;
  return def;
}

// The last frame as a PNG. A headless run has drawn nothing: an offscreen context is made
// for this one picture of the scene as the loop left it.
bool SaveScreenshot(const std::string& path, const CommandLine& options, eng::RenderSystem& render,
                    eng::Scene& scene) {
  if (render.IsInitialized() && !render.IsHeadless()) return render.renderer().SaveScreenshotPNG(path);
  eng::RenderSystem offscreen;
  if (!offscreen.Init(RenderDef(options, eng::WindowMode::Offscreen))) return false;
  offscreen.AddWorldDrawHook(eng::DrawParticleEmitters);
  offscreen.RenderScene(scene);
  const bool ok = offscreen.renderer().SaveScreenshotPNG(path);
  offscreen.Shutdown();
  eng::Camera::SetScreenSize(options.width, options.height);
  return ok;
}

// The systems the loop added to the engine; they leave it again however the run ends.
struct LoopSystems {
  std::vector<eng::EngineSystem*> added;
  void Add(eng::EngineSystem* system) {
    eng::Engine::AddSystem(system);
    added.push_back(system);
  }
  void RemoveAll() {
    for (eng::EngineSystem* system : added) eng::Engine::RemoveSystem(system);
    added.clear();
  }
  ~LoopSystems() { RemoveAll(); }
};

// Window happenings of the frame that just ran: close, focus loss, the fullscreen key.
void HandleWindowEvents(const eng::WindowEvents& events, eng::Window& window, eng::Prefs& prefs) {
  if (events.quitRequested) g_quit = true;
  if (events.focusLost) prefs.FlushNow();
  if (eng::Input::GetKeyDown(eng::Key::F11)) window.ToggleFullscreen();
}

}  // namespace

int RunApp(const CommandLine& options) {
  using Clock = std::chrono::steady_clock;
  const auto wallStart = Clock::now();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  RegisterAllTypes();
  eng::Random::Seed(options.seed);

  const std::string content = FindContentDir();
  const std::string scenePath = options.scene.empty() ? content + "/scenes/restaurant.json" : options.scene;
  RendererImagePasses::SetContentFolder(content);  // image-effect shaders are content files

  // Progress: an in-memory store for --fresh, otherwise the per-user (or given) file.
  eng::Prefs& prefs = eng::Prefs::Main();
  if (options.fresh) {
    prefs.OpenInMemory();
    eng::Analytics::OpenDisabled();
  } else {
    const std::string path = options.prefs.empty() ? eng::DefaultPrefsPath() : options.prefs;
    prefs.OpenFile(path);
    eng::Analytics::Open(eng::AnalyticsPathBeside(path));
  }

  // The window (or, without a display, an offscreen picture) comes up before the data, so
  // components see the real screen while they are created. Headless runs have no GPU.
  eng::Camera::SetScreenSize(options.width, options.height);
  eng::RenderSystem render;
  if (!options.headless) {
    if (!render.Init(RenderDef(options, eng::WindowMode::Auto))) {
      std::fprintf(stderr, "restaurant: cannot open a window or an offscreen OpenGL 3.3 context (try --headless)\n");
      return 1;
    }
    render.AddWorldDrawHook(eng::DrawParticleEmitters);
  }
  const bool onScreen = render.IsInitialized() && render.window().NativeWindow() != nullptr;

  // Sound: a device only when playing on screen; headless and offscreen runs stay silent.
  eng::AudioDef audio;
  audio.openDevice = onScreen;
  eng::Audio::Init(audio);

  eng::InputSystem inputSystem;
  eng::InputScript script;
  eng::UiEventSystem uiEvents;
  eng::Scene scene("main");
  try {
    if (!options.input.empty()) {
      script = eng::InputScript::LoadFile(options.input);
      inputSystem.SetScript(&script);
    }
    // Templates and assets may refer to each other: queue the templates, load the assets
    // (building templates they name on demand), then build the other templates.
    LoadGameData(content);
    LoadScene(scenePath, scene);
  } catch (const eng::DataError& e) {
    std::fprintf(stderr, "restaurant: bad data: %s\n", e.what());
    return 2;
  }

  // Frame loop systems: input (SDL events on screen, the script), the UI's pointer
  // events, then drawing. The render system goes first so that its input step (the
  // screen size of this frame) is done before the UI lays itself out for the pointer.
  inputSystem.SetPumpSdl(onScreen);
  if (onScreen) {
    eng::InitSdlInput();
    eng::SetSdlInputSize(options.width, options.height, render.window().Width(), render.window().Height());
  }
  LoopSystems systems;
  if (render.IsInitialized()) systems.Add(&render);
  systems.Add(&inputSystem);
  // The built-in player feeds its finger between the input update and the UI's dispatch.
  if (options.autoplay) systems.Add(AutoPlayer::Install());
  systems.Add(&uiEvents);
  // The development console draws over the finished picture; --dev (or a SettingsData with
  // debugMode) enables it.
  DevConsole console;
  if (options.dev) DevConsole::SetEnabled(true);
  systems.Add(&console);

  FrameTimes times;
  long long frames = 0;
  // Only a window on a display runs on the wall clock; offscreen frames use the fixed
  // --dt like headless ones, so a screenshot after N frames shows N frames of play.
  const bool realTime = onScreen;
  auto last = Clock::now();
  while (!g_quit) {
    if (options.frames >= 0 && frames >= options.frames) break;
    if (options.seconds >= 0 && eng::Time::unscaledTime() + 1e-9 >= options.seconds) break;
    if (onScreen && render.window().IsMinimized()) {
      // Paused: sleep until the window system has news, then look at it.
      render.window().WaitWhileMinimized(250);
      eng::Input::BeginFrame();
      eng::WindowEvents events;
      eng::PumpSdlEvents(events);
      HandleWindowEvents(events, render.window(), prefs);
      last = Clock::now();
      continue;
    }
    float dt = static_cast<float>(options.dt);
    if (realTime) {
      const auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    const auto t0 = Clock::now();
    eng::Engine::Step(scene, dt, render.IsInitialized());
    times.Add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    ++frames;
    if (onScreen) {
      HandleWindowEvents(inputSystem.windowEvents(), render.window(), prefs);
      if (render.window().TargetFrameRate() != eng::Application::GetTargetFrameRate())
        render.window().SetTargetFrameRate(eng::Application::GetTargetFrameRate());
      render.window().SwapAndPace();
    }
    if (eng::Application::ConsumeSceneReloadRequest()) {
      prefs.FlushNow();
      eng::Engine::UnloadScene(scene);
      try {
        LoadScene(scenePath, scene);
      } catch (const eng::DataError& e) {
        std::fprintf(stderr, "restaurant: bad data: %s\n", e.what());
        return 2;
      }
    }
  }

  prefs.FlushNow();
  eng::Analytics::Flush();

  int status = 0;
  if (!options.screenshot.empty() && !SaveScreenshot(options.screenshot, options, render, scene)) {
    std::fprintf(stderr, "restaurant: cannot save the screenshot %s\n", options.screenshot.c_str());
    status = 1;
  }
  if (!options.stats.empty()) {
    eng::Json stats;
    stats["frames"] = frames;
    stats["game_seconds"] = eng::Time::time();
    stats["wall_seconds"] = std::chrono::duration<double>(Clock::now() - wallStart).count();
    stats["seed"] = options.seed;
    stats["scene"] = scenePath;
    stats["frame_us"] = times.Summary();
    eng::RunStats::Contribute(stats);
    stats["errors"] = eng::Log::ErrorCount();
    if (!WriteStats(options.stats, stats)) status = 1;
  }
  eng::Engine::UnloadScene(scene);
  systems.RemoveAll();
  console.Shutdown();
  eng::Audio::Shutdown();
  if (onScreen) eng::ShutdownSdlInput();
  render.Shutdown();
  return status;
}
