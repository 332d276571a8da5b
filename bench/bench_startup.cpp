// Launch to the first frame on screen (the game's start-up colour), launch to the first frame
// that drew the scene, and peak memory: the game against a bare window that only clears (and,
// for memory, the same window drawing one textured triangle), all launched by this program in
// the same run. Needs a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/<dir>/bench_startup
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Json.h"

extern char** environ;

namespace {

#ifndef RESTAURANT_BINARY
#define RESTAURANT_BINARY "restaurant"
#endif
#ifndef BARE_WINDOW_BINARY
#define BARE_WINDOW_BINARY "bare_window"
#endif

// The programs launched; the environment variables RESTAURANT_BINARY and BARE_WINDOW_BINARY
// name others (an earlier build of the game, to compare).
std::string Program(const char* variable, const char* builtIn) {
  const char* given = std::getenv(variable);
  return given && *given ? given : builtIn;
}

// One launch: when its first frame and its first scene frame were shown, measured from just
// before the launch, and the most memory it held.
struct Launch {
  bool ok = false;
  double firstFrameMs = 0.0;
  double firstSceneFrameMs = 0.0;  // the first frame where the program reports none
  double peakRssMb = 0.0;
  std::string error;
};

long long MonotonicMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs argv to its end with stdout captured; the program reports its first frames' monotonic
// times in its statistics ("first_frame": {"monotonic_us": ...}, "first_scene_frame" likewise;
// the bare window and builds of the game from before the start-up frame have only the first).
Launch RunOnce(const std::vector<std::string>& args) {
  Launch launch;
  int out[2];
  if (pipe(out) != 0) {
    launch.error = "no pipe";
    return launch;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const long long start = MonotonicMicroseconds();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    launch.error = "cannot start " + args[0];
    return launch;
  }
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    launch.error = args[0] + " failed";
    return launch;
  }
  const eng::Json stats = eng::Json::parse(text, nullptr, false);
  if (!stats.is_object() || !stats.contains("first_frame")) {
    launch.error = args[0] + " reported no first frame";
    return launch;
  }
  const auto since = [&](const char* key) {
    return static_cast<double>(stats[key]["monotonic_us"].get<long long>() - start) / 1000.0;
  };
  launch.firstFrameMs = since("first_frame");
  launch.firstSceneFrameMs = stats.contains("first_scene_frame") ? since("first_scene_frame") : launch.firstFrameMs;
  launch.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  launch.ok = true;
  return launch;
}

// A folder of this process for the game's preferences path, so the cache of baked pictures
// beside it belongs to the build measured: any other run of any build on the machine with the
// default folder would otherwise bake it again for itself between two launches.
// Removed when the benchmark ends.
const std::string& CacheFolder() {
  static const std::string* folder = [] {
    std::string name = (std::filesystem::temp_directory_path() / "bench_startup-XXXXXX").string();
    if (!mkdtemp(name.data())) return new std::string(".");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(CacheFolder(), ec);
    });
    return new std::string(name);
  }();
  return *folder;
}

// Frames enough for auto quality to measure low and high and keep a tier.
constexpr int kSettleFrames = 120;

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// Each iteration launches the bare window, the bare window drawing a triangle and then the
// game for `frames` frames (on the wall clock, as a player sees them), in turn, so all meet
// the same machine load. The
// counters are medians over the iterations, the ratios against the bare window's first frame;
// the iteration time is the game's first frame.
void LaunchAgainstBareWindow(benchmark::State& state, const std::vector<std::string>& gameArgs, int frames) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
    return;
  }
  std::vector<std::string> bare = {Program("BARE_WINDOW_BINARY", BARE_WINDOW_BINARY), "--frames",
                                   std::to_string(frames)};
  // The bare window drawing one textured triangle through an offscreen target: what the
  // driver holds once it shades anything, the floor under any 3D picture.
  std::vector<std::string> drawn = bare;
  drawn.push_back("--draw");
  std::vector<std::string> game = {Program("RESTAURANT_BINARY", RESTAURANT_BINARY), "--fresh", "--prefs", CacheFolder() + "/prefs.json",
                                   "--frames", std::to_string(frames), "--stats", "-"};
  game.insert(game.end(), gameArgs.begin(), gameArgs.end());
  // One launch first fills the baked-picture cache beside the preferences, so each measured
  // launch reads it, as every start but a program's first does. It runs long enough for auto
  // quality to settle on a tier, which later starts remember.
  std::vector<std::string> warmUp = game;
  warmUp[std::find(warmUp.begin(), warmUp.end(), "--frames") - warmUp.begin() + 1] =
      std::to_string(std::max(frames, kSettleFrames));
  const Launch warm = RunOnce(warmUp);
  if (!warm.ok) {
    state.SkipWithError(warm.error.c_str());
    return;
  }
  std::vector<double> bareMs, gameMs, sceneMs, bareMb, gameMb, drawnMb;
  for (auto _ : state) {
    const Launch b = RunOnce(bare);
    const Launch d = RunOnce(drawn);
    const Launch g = RunOnce(game);
    if (!b.ok || !d.ok || !g.ok) {
      state.SkipWithError((!b.ok ? b.error : !d.ok ? d.error : g.error).c_str());
      return;
    }
    drawnMb.push_back(d.peakRssMb);
    bareMs.push_back(b.firstFrameMs);
    gameMs.push_back(g.firstFrameMs);
    sceneMs.push_back(g.firstSceneFrameMs);
    bareMb.push_back(b.peakRssMb);
    gameMb.push_back(g.peakRssMb);
    state.SetIterationTime(g.firstFrameMs / 1000.0);
  }
  const double bms = Median(bareMs), gms = Median(gameMs), sms = Median(sceneMs), bmb = Median(bareMb),
               gmb = Median(gameMb);
  state.counters["first_frame_ms"] = gms;
  state.counters["bare_first_frame_ms"] = bms;
  state.counters["first_frame_ratio"] = bms > 0.0 ? gms / bms : 0.0;
  state.counters["first_scene_frame_ms"] = sms;
  state.counters["first_scene_frame_ratio"] = bms > 0.0 ? sms / bms : 0.0;
  state.counters["peak_rss_mb"] = gmb;
  state.counters["bare_peak_rss_mb"] = bmb;
  state.counters["peak_rss_ratio"] = bmb > 0.0 ? gmb / bmb : 0.0;
  state.counters["drawn_peak_rss_mb"] = Median(drawnMb);
}

// The menu's first frames: launch to the first picture on screen (the start-up colour) and to
// the first one of the menu's scene, and the memory held by then.
void BM_LaunchToFirstFrame(benchmark::State& state) { LaunchAgainstBareWindow(state, {}, 1); }
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// Peak memory over two seconds or so of play (the built-in player leaves the menu), where
// the restaurant's models, labels and effects are all drawn.
void BM_PeakMemoryInPlay(benchmark::State& state) { LaunchAgainstBareWindow(state, {"--autoplay"}, 40); }
BENCHMARK(BM_PeakMemoryInPlay)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
