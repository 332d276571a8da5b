// Set-up, the loop and tear-down of the restaurant executable.
#include "app/App.h"
#include "app/BrowserLoop.h"
#include "app/GameContent.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "camera/QualityDirector.h"
#include "camera/RendererImagePasses.h"
#include "dev/AutoPlayer.h"
#include "dev/DevConsole.h"
#include "platform/Analytics.h"
#include "platform/DataError.h"
#include "platform/Engine.h"
#include "platform/Json.h"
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
#include "platform/system/UserFolders.h"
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

// Baked pictures (font atlas, sprites) are kept in "cache" beside the preference file, with
// --fresh too, since they are no progress; "" (bake at every start) without such a folder.
std::string BakeCacheFolder(const CommandLine& options) {
  const std::string prefs = options.prefs.empty() ? eng::PrefsPath() : options.prefs;
  if (prefs.empty()) return "";
  const std::filesystem::path folder = std::filesystem::path(prefs).parent_path();
  return ((folder.empty() ? std::filesystem::path(".") : folder) / "cache").string();
}

// The colour the menu's world is seen against (the camera's green under the vignette, at the
// top of the screen): a window shows it as soon as it opens, and the first drawn frames fade
// in from it. Known without reading any data, since it is on screen before the data loads.
// None in the browser, whose page shows its own loading screen until the first frame.
std::optional<eng::Color> StartupColor() {
#if defined(__EMSCRIPTEN__)
  return std::nullopt;
#else
  return eng::Color(0x55 / 255.f, 0x73 / 255.f, 0x6A / 255.f, 1.f);
#endif
}

eng::RenderSystemDef RenderDef(const CommandLine& options, eng::WindowMode mode) {
  eng::RenderSystemDef def;
  def.window.width = options.width;
  def.window.height = options.height;
  def.window.mode = mode;
  def.window.targetFrameRate = eng::Application::GetTargetFrameRate();
  def.renderer.width = options.width;
  def.renderer.height = options.height;
  def.renderer.bakeCacheFolder = BakeCacheFolder(options);
  def.renderer.keepPicture = !options.screenshot.empty();  // read after the last frame is shown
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
  QualityDirector::ApplyTier(offscreen.renderer(), TierChooser::UnmeasuredTier(QualitySetting::Current()));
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

struct AppRun::State {
  using Clock = std::chrono::steady_clock;
  explicit State(const CommandLine& o) : options(o) {}

  CommandLine options;
  Clock::time_point wallStart = Clock::now();
  std::string scenePath;
  eng::RenderSystem render;
  bool onScreen = false;
  eng::InputSystem inputSystem;
  eng::InputScript script;
  eng::UiEventSystem uiEvents;
  eng::Scene scene{"main"};
  LoopSystems systems;
  DevConsole console;
  QualityDirector quality;
  FrameTimes times;
  long long frames = 0;
  bool realTime = false;  // frames run on the wall clock
  Clock::time_point last;
  // The first picture on screen: the start-up colour when the window showed it, else the first
  // frame (drawn offscreen, or only run headless).
  Clock::time_point firstFrame;
  bool hasFirstFrame = false;
  Clock::time_point firstSceneFrame;  // when the first frame that drew the scene was shown
  eng::AudioDef audio;           // opened after the first scene frame
  bool setUp = false;     // SetUp was called: there may be something to close
  bool started = false;   // SetUp finished: the run played
  bool sdlInput = false;  // SDL's input was opened
  bool tornDown = false;
  int status = 0;
};

AppRun::AppRun(const CommandLine& options) : s_(std::make_unique<State>(options)) {}

// A run left without TearDown (an exception) still closes everything; it saves and reports
// nothing, as a failed run.
AppRun::~AppRun() {
  if (s_->tornDown) return;
  if (std::uncaught_exceptions() > 0 && s_->status == 0) s_->status = 1;
  try {
    TearDown();
  } catch (...) {
  }
}

int AppRun::Status() const { return s_->status; }

bool AppRun::SetUp() {
  State& s = *s_;
  const CommandLine& options = s.options;
  s.setUp = true;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  RegisterAllTypes();
  eng::Random::Seed(options.seed);

  const std::string content = FindContentDir();
  s.scenePath = options.scene.empty() ? content + "/scenes/restaurant.json" : options.scene;
  RendererImagePasses::SetContentFolder(content);  // image-effect shaders are content files

  // Progress: an in-memory store for --fresh, otherwise the per-user (or given) file.
  eng::Prefs& prefs = eng::Prefs::Main();
  if (options.fresh) {
    prefs.OpenInMemory();
    eng::Analytics::OpenDisabled();
  } else {
    const std::string path = options.prefs.empty() ? eng::PrefsPath() : options.prefs;
    prefs.OpenFile(path);
    eng::Analytics::Open(eng::AnalyticsPathBeside(path));
  }

  // The window (or, without a display, an offscreen picture) comes up before the data, so
  // components see the real screen while they are created. Headless runs have no GPU.
  eng::Camera::SetScreenSize(options.width, options.height);
  if (!options.headless) {
    eng::RenderSystemDef def = RenderDef(options, eng::WindowMode::Auto);
    def.startupColor = StartupColor();
    if (!s.render.Init(def)) {
      std::fprintf(stderr, "restaurant: cannot open a window or an offscreen OpenGL 3.3 context (try --headless)\n");
      s.status = 1;
      return false;
    }
    s.render.AddWorldDrawHook(eng::DrawParticleEmitters);
    if (const auto shown = s.render.StartupFrameShownAt()) {
      s.firstFrame = *shown;
      s.hasFirstFrame = true;
    }
  }
  s.onScreen = s.render.IsInitialized() && s.render.window().NativeWindow() != nullptr;
  // The graphics quality: --quality for this run, else the saved choice (auto when none).
  // Auto measures only frames a player watches; offscreen pictures stay at high.
  // Auto remembers the tier it settles on beside the kept shader programs.
  const std::string bakeFolder = BakeCacheFolder(options);
  s.quality.Start(options.quality.empty() ? QualitySetting::Load(prefs)
                                          : QualitySetting::Parse(options.quality).value_or(QualityChoice::Auto),
                  s.onScreen, bakeFolder.empty() ? std::string() : bakeFolder + "/quality.bake");

  // Sound: a device only when playing on screen; headless and offscreen runs stay silent.
  // The effects are synthesised and the device opened once the first scene frame is shown
  // (opening a device can take a tenth of a second); nothing sounds before it. The start-up
  // fade does not jump over that pause (eng::StartupFade).
  s.audio.openDevice = s.onScreen;

  try {
    if (!options.input.empty()) {
      s.script = eng::InputScript::LoadFile(options.input);
      s.inputSystem.SetScript(&s.script);
    }
    // Templates and assets may refer to each other: queue the templates, load the assets
    // (building templates they name on demand), then build the other templates.
    LoadGameData(content);
    // Development mode shows the frame-rate display.
    if (options.dev) s.console.SetFrameRateDisplay(true);
    LoadScene(s.scenePath, s.scene);
  } catch (const eng::DataError& e) {
    std::fprintf(stderr, "restaurant: bad data: %s\n", e.what());
    s.status = 2;
    return false;
  }

  // Frame loop systems: input (SDL events on screen, the script), the UI's pointer
  // events, then drawing. The render system goes first so that its input step (the
  // screen size of this frame) is done before the UI lays itself out for the pointer.
  s.inputSystem.SetPumpSdl(s.onScreen);
  if (s.onScreen) {
    eng::InitSdlInput();
    s.sdlInput = true;
    eng::SetSdlInputSize(options.width, options.height, s.render.window().Width(), s.render.window().Height());
  }
  if (s.render.IsInitialized()) s.systems.Add(&s.render);
  s.systems.Add(&s.quality);
  s.systems.Add(&s.inputSystem);
  // The built-in player feeds its finger between the input update and the UI's dispatch.
  if (options.autoplay) s.systems.Add(AutoPlayer::Install());
  s.systems.Add(&s.uiEvents);
  // The development console draws over the finished picture; --dev (or a SettingsData with
  // debugMode) enables it.
  if (options.dev) DevConsole::SetEnabled(true);
  s.systems.Add(&s.console);

  // Only a window on a display runs on the wall clock; offscreen frames use the fixed
  // --dt like headless ones, so a screenshot after N frames shows N frames of play.
  s.realTime = s.onScreen;
  s.last = State::Clock::now();
  s.started = true;
  return true;
}

bool AppRun::Frame() {
  using Clock = State::Clock;
  State& s = *s_;
  const CommandLine& options = s.options;
  eng::Prefs& prefs = eng::Prefs::Main();
  if (g_quit) return false;
  if (options.frames >= 0 && s.frames >= options.frames) return false;
  if (options.seconds >= 0 && eng::Time::unscaledTime() + 1e-9 >= options.seconds) return false;
  if (s.onScreen && s.render.window().IsMinimized()) {
    // Paused: sleep until the window system has news, then look at it.
    s.render.window().WaitWhileMinimized(250);
    eng::Input::BeginFrame();
    eng::WindowEvents events;
    eng::PumpSdlEvents(events);
    HandleWindowEvents(events, s.render.window(), prefs);
    s.last = Clock::now();
    return true;
  }
  float dt = static_cast<float>(options.dt);
  if (s.realTime) {
    const auto now = Clock::now();
    dt = std::chrono::duration<float>(now - s.last).count();
    s.last = now;
  }
  const auto t0 = Clock::now();
  eng::Engine::Step(s.scene, dt, s.render.IsInitialized());
  s.times.Add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  ++s.frames;
  if (s.onScreen) {
    HandleWindowEvents(s.inputSystem.windowEvents(), s.render.window(), prefs);
    if (s.render.window().TargetFrameRate() != eng::Application::GetTargetFrameRate())
      s.render.window().SetTargetFrameRate(eng::Application::GetTargetFrameRate());
    s.render.window().SwapAndPace();
  }
  if (s.frames == 1) {
    s.firstSceneFrame = Clock::now();
    if (!s.hasFirstFrame) s.firstFrame = s.firstSceneFrame;
    s.hasFirstFrame = true;
    eng::Audio::Init(s.audio);
  }
  if (eng::Application::ConsumeSceneReloadRequest()) {
    prefs.FlushNow();
    eng::Engine::UnloadScene(s.scene);
    try {
      LoadScene(s.scenePath, s.scene);
    } catch (const eng::DataError& e) {
      std::fprintf(stderr, "restaurant: bad data: %s\n", e.what());
      s.status = 2;
      return false;
    }
  }
  return true;
}

int AppRun::TearDown() {
  State& s = *s_;
  if (!s.setUp || s.tornDown) return s.status;
  s.tornDown = true;
  if (s.started && s.status == 0) SaveAndReport();
  // Closing, however the run ended (a data error at start or on a scene reload included).
  eng::Engine::UnloadScene(s.scene);
  s.systems.RemoveAll();
  s.console.Shutdown();
  eng::Audio::Shutdown();
  if (s.sdlInput) eng::ShutdownSdlInput();
  s.sdlInput = false;
  s.render.Shutdown();
  return s.status;
}

// A run that played and met no bad data saves, then writes the screenshot and statistics
// asked for; a failed one leaves no trace of itself.
void AppRun::SaveAndReport() {
  using Clock = State::Clock;
  State& s = *s_;
  const CommandLine& options = s.options;
  eng::Prefs::Main().FlushNow();
  eng::Analytics::Flush();

  if (!options.screenshot.empty() && !SaveScreenshot(options.screenshot, options, s.render, s.scene)) {
    std::fprintf(stderr, "restaurant: cannot save the screenshot %s\n", options.screenshot.c_str());
    s.status = 1;
  }
  if (!options.stats.empty()) {
    eng::Json stats;
    stats["frames"] = s.frames;
    stats["game_seconds"] = eng::Time::time();
    stats["wall_seconds"] = std::chrono::duration<double>(Clock::now() - s.wallStart).count();
    stats["seed"] = options.seed;
    stats["scene"] = s.scenePath;
    stats["frame_us"] = s.times.Summary();
    // The monotonic clock is the machine's, so a launcher can set it against its own.
    const auto moment = [&s](Clock::time_point t) {
      return eng::Json{
          {"ms", std::chrono::duration<double, std::milli>(t - s.wallStart).count()},
          {"monotonic_us", std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count()}};
    };
    if (s.hasFirstFrame) stats["first_frame"] = moment(s.firstFrame);
    if (s.frames > 0) stats["first_scene_frame"] = moment(s.firstSceneFrame);
    // The last drawn frame (the screenshot's, in a headless run that saved one).
    const eng::RenderStats& drawn = eng::RenderSystem::LastDrawnFrame();
    stats["render"] = {{"triangles_main", drawn.mainTriangles},     {"triangles_shadow", drawn.shadowTriangles},
                       {"draw_calls", drawn.drawCalls},             {"draw_calls_shadow", drawn.shadowDrawCalls},
                       {"draw_calls_main", drawn.mainDrawCalls},
                       {"models_drawn", drawn.drawn},               {"shadow_casters", drawn.shadowCasters}};
    eng::RunStats::Contribute(stats);
    stats["errors"] = eng::Log::ErrorCount();
    if (!WriteStats(options.stats, stats)) s.status = 1;
  }
}

int RunApp(const CommandLine& options) {
#if defined(__EMSCRIPTEN__)
  if (!options.headless) return RunInBrowserLoop(options);
#endif
  AppRun run(options);
  if (!run.SetUp()) return run.TearDown();
  while (run.Frame()) {
  }
  return run.TearDown();
}
