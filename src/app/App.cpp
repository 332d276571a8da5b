// Set-up, the loop and tear-down of the restaurant executable.
#include "app/App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/Analytics.h"
#include "platform/DataAsset.h"
#include "platform/DataError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/RunStats.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/Services.h"
#include "platform/Templates.h"
#include "platform/Time.h"

#ifndef RESTAURANT_SOURCE_DIR
#define RESTAURANT_SOURCE_DIR "."
#endif

namespace {

std::atomic<bool> g_quit{false};
void OnSignal(int) { g_quit = true; }

// The content folder: beside the executable, two levels up (build/<preset>/), or the
// source tree the executable was built from.
std::string FindContentDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> candidates;
  if (!ec) {
    candidates.push_back(exe.parent_path() / "content");
    candidates.push_back(exe.parent_path().parent_path().parent_path() / "content");
  }
  candidates.push_back(fs::path(RESTAURANT_SOURCE_DIR) / "content");
  candidates.push_back(fs::current_path(ec) / "content");
  for (const fs::path& p : candidates)
    if (fs::is_directory(p / "scenes", ec)) return p.string();
  return (fs::path(RESTAURANT_SOURCE_DIR) / "content").string();
}

struct FrameTimes {
  std::vector<float> us;
  void Add(double microseconds) { us.push_back(static_cast<float>(microseconds)); }
  eng::Json Summary() const {
    eng::Json j = {{"mean", 0.0}, {"p50", 0.0}, {"p99", 0.0}, {"max", 0.0}};
    if (us.empty()) return j;
    std::vector<float> s = us;
    std::sort(s.begin(), s.end());
    double sum = 0;
    for (float v : s) sum += v;
    auto pct = [&](double p) { return static_cast<double>(s[std::min(s.size() - 1, static_cast<size_t>(p * (s.size() - 1) + 0.5))]); };
    j["mean"] = sum / static_cast<double>(s.size());
    j["p50"] = pct(0.50);
    j["p99"] = pct(0.99);
    j["max"] = static_cast<double>(s.back());
    return j;
  }
};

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

void LoadScene(const std::string& path, eng::Scene& scene) {
  eng::Scene::SetActive(&scene);
  eng::SceneLoader::LoadFile(path, scene);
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

  eng::Scene scene("main");
  try {
    // Templates and assets may refer to each other: queue the templates, load the assets
    // (building templates they name on demand), then build the other templates.
    eng::Templates::QueueFolder(content + "/templates");
    eng::AssetLibrary::LoadFolder(content + "/assets");
    eng::Templates::BuildQueued();
    LoadScene(scenePath, scene);
  } catch (const eng::DataError& e) {
    std::fprintf(stderr, "restaurant: bad data: %s\n", e.what());
    return 2;
  }

  if (!options.headless)
    eng::Log::Message("no window backend in this build yet: running the frame loop without a window");

  FrameTimes times;
  if (options.frames > 0) times.us.reserve(static_cast<size_t>(options.frames));
  long long frames = 0;
  const bool realTime = !options.headless;
  auto last = Clock::now();
  while (!g_quit) {
    if (options.frames >= 0 && frames >= options.frames) break;
    if (options.seconds >= 0 && eng::Time::unscaledTime() + 1e-9 >= options.seconds) break;
    float dt = static_cast<float>(options.dt);
    if (realTime) {
      const auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    const auto t0 = Clock::now();
    eng::Engine::Step(scene, dt, !options.headless);
    times.Add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    ++frames;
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
    if (realTime) {
      const double frameBudget = 1.0 / std::max(1, eng::Application::GetTargetFrameRate());
      const auto spent = std::chrono::duration<double>(Clock::now() - last).count();
      if (spent < frameBudget) std::this_thread::sleep_for(std::chrono::duration<double>(frameBudget - spent));
    }
  }

  prefs.FlushNow();
  eng::Analytics::Flush();

  int status = 0;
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
  return status;
}
