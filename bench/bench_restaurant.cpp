// Whole-restaurant frame costs: the real game loaded in-process with every area open and every
// table busy, one frame headless and one drawn offscreen at 540x960, the allocations a
// steady-state frame makes, and the navigation rebuild that opening an area does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameContent.h"
#include "camera/DynamicResolution.h"
#include "camera/QualityDirector.h"
#include "camera/RendererImagePasses.h"
#include "dev/AutoPlayer.h"
#include "dev/DevConsole.h"
#include "economy/Area.h"
#include "economy/AreaUnlocker.h"
#include "economy/Billet.h"
#include "economy/MoneyManager.h"
#include "flow/DevOptions.h"
#include "flow/LevelLoader.h"
#include "flow/LevelsBank.h"
#include "flow/StateTransitionManager.h"
#include "guidance/OnboardManager.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/animation/ParticleDrawing.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiEventSystem.h"
#include "player/Player.h"
#include "restaurant/Customer.h"
#include "restaurant/RestaurantCompletion.h"
#include "restaurant/Table.h"

#include "CountingAllocator.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// What the restaurant looks like right now.
struct Busyness {
  int tables = 0;      // tables of open dining areas
  int busyTables = 0;  // of which hold a party (arriving, waiting, eating or leaving)
  int customers = 0;   // active customers
  int plates = 0;      // plates on the avatar
  int notes = 0;       // bank notes lying armed on the floor
};

Busyness Look(eng::Scene& scene) {
  Busyness b;
  std::vector<Table*> tables;
  scene.FindObjectsOfType(tables);
  for (Table* t : tables) {
    ++b.tables;
    if (!t->IsSlotAvailable()) ++b.busyTables;
  }
  std::vector<Customer*> customers;
  scene.FindObjectsOfType(customers);
  b.customers = static_cast<int>(customers.size());
  if (const Player* p = scene.FindObjectOfType<Player>()) b.plates = p->currentFoodInHandCount;
  std::vector<Billet*> notes;
  scene.FindObjectsOfType(notes);
  for (const Billet* n : notes)
    if (n->isKeepable) ++b.notes;
  return b;
}

void ResetProcessState() { eng::ProcessReset::Run(7); }

// The game as the executable runs it: the loop's input and UI event systems (and, when drawn,
// the offscreen render system first), a returning player's preferences in memory, the
// restaurant scene in play.
class Game {
 public:
  enum class Kind { Headless, Rendered };

  // `level`: the level counter to start from (0 the diner, 1 the pizzeria, 2 the seaside cafe).
  explicit Game(Kind kind, int level = 0) : kind_(kind), level_(level) {
    static const bool registered = [] {
      RegisterAllTypes();
      return true;
    }();
    (void)registered;
    ResetProcessState();
    eng::Log::SetQuiet(true);
    eng::Prefs::Main().OpenInMemory();
    eng::Analytics::OpenDisabled();
    eng::Prefs::Main().SetInt(OnboardManager::kTuto1Key, 1);
    eng::Prefs::Main().SetInt(OnboardManager::kTuto2Key, 1);
    eng::Prefs::Main().SetInt(LevelsBank::kPrefKey, level);
    eng::Camera::SetScreenSize(kWidth, kHeight);
    const std::string content = FindContentDir();
    RendererImagePasses::SetContentFolder(content);
    if (kind == Kind::Rendered) {
      eng::RenderSystemDef def;
      def.window.mode = eng::WindowMode::Offscreen;
      def.window.width = kWidth;
      def.window.height = kHeight;
      def.renderer.width = kWidth;
      def.renderer.height = kHeight;
      if (!render_.Init(def)) return;
      render_.AddWorldDrawHook(eng::DrawParticleEmitters);
      AddSystem(&render_);
    }
    LoadGameData(content);
    LoadScene(content + "/scenes/restaurant.json", scene_);
    AddSystem(&input_);
    AddSystem(&ui_);
    Step();
    if (auto* flow = scene_.FindObjectOfType<StateTransitionManager>())
      flow->SetState(StateTransitionManager::States::InGame);
    Step();
    ok_ = true;
  }

  ~Game() {
    eng::Engine::UnloadScene(scene_);
    for (eng::EngineSystem* s : systems_) eng::Engine::RemoveSystem(s);
    render_.Shutdown();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool ok() const { return ok_; }
  Kind kind() const { return kind_; }
  int level() const { return level_; }
  eng::Scene& scene() { return scene_; }
  eng::RenderSystem& render() { return render_; }

  // One frame; drawn only when asked (and only a rendered game can draw).
  void Step(bool draw = false) { eng::Engine::Step(scene_, kFrame, draw && kind_ == Kind::Rendered); }

  // Pays every locked area whole out of a large gift of money, through the money store and
  // the areas' own paying step (each opening rebuilds the navigation surface). The restaurant's
  // win watcher is switched off first: a restaurant with every area open would otherwise be won,
  // and the built-in player would tap on into the next one, so the figures would be another's.
  void OpenEveryArea() {
    MoneyManager* money = scene_.FindObjectOfType<MoneyManager>();
    if (!money) return;
    std::vector<RestaurantCompletion*> watchers;
    scene_.FindObjectsOfType(watchers);
    for (RestaurantCompletion* w : watchers) w->SetEnabled(false);
    money->AddMoney(1e7f);
    std::vector<Area*> areas;
    scene_.FindObjectsOfType(areas, true);
    for (Area* a : areas) {
      if (a->unlocked || a->priceRemaining <= 0) continue;
      const int price = a->priceRemaining;
      if (money->HasMoneyThenSpend(static_cast<float>(price))) a->SpendMoneyToUnlock(static_cast<float>(price));
    }
    Step();
  }

  // Lets the built-in player run the restaurant (it buys the carrying upgrades with the gift)
  // until every table holds a party, the avatar carries plates and notes lie on the floor, or
  // `seconds` of play pass; then it lets go (the game keeps running on its own).
  Busyness PlayUntilBusy(float seconds) {
    SetAutoplay(true);
    const int frames = static_cast<int>(seconds / kFrame);
    Busyness b;
    for (int i = 0; i < frames; ++i) {
      Step();
      if (i % 30 != 0 || i < 60 * 30) continue;  // half a minute of play first
      b = Look(scene_);
      if (b.tables > 0 && b.busyTables == b.tables && b.plates > 0 && b.notes > 0) break;
    }
    SetAutoplay(false);
    Step();
    return Look(scene_);
  }

  // Switches the built-in player on or off. Its finger goes between the input step and the
  // UI's dispatch, as in the executable.
  void SetAutoplay(bool on) {
    eng::EngineSystem* player = AutoPlayer::Install();
    if (on) {
      RemoveSystem(&ui_);
      AddSystem(player);
      AddSystem(&ui_);
      if (AutoPlayer* p = scene_.FindObjectOfType<AutoPlayer>(true)) p->SetEnabled(true);
    } else {
      if (AutoPlayer* p = scene_.FindObjectOfType<AutoPlayer>()) p->SetEnabled(false);
      RemoveSystem(player);
    }
  }

 private:
  void AddSystem(eng::EngineSystem* s) {
    eng::Engine::AddSystem(s);
    systems_.push_back(s);
  }
  void RemoveSystem(eng::EngineSystem* s) {
    eng::Engine::RemoveSystem(s);
    std::erase(systems_, s);
  }

  Kind kind_;
  int level_ = 0;
  bool ok_ = false;
  eng::RenderSystem render_;
  eng::InputSystem input_;
  eng::UiEventSystem ui_;
  eng::Scene scene_{"main"};
  std::vector<eng::EngineSystem*> systems_;
};

// The game of the running benchmark; main() drops it before the process-wide lists that
// its components leave on destruction go away.
std::unique_ptr<Game> g_game;

// The busy restaurant, made once per kind and kept across the repetitions of a benchmark.
Game* BusyGame(Game::Kind kind, int level = 0) {
  std::unique_ptr<Game>& game = g_game;
  if (game && game->kind() == kind && game->level() == level) return game->ok() ? game.get() : nullptr;
  game.reset();
  game = std::make_unique<Game>(kind, level);
  if (!game->ok()) return nullptr;
  game->OpenEveryArea();
  game->PlayUntilBusy(600.f);
  for (int i = 0; i < 600; ++i) game->Step();  // ten seconds on its own: a settled frame
  if (eng::Prefs::Main().GetInt(LevelsBank::kPrefKey, -1) != level) return nullptr;  // left the level it names
  return game.get();
}

void ReportBusyness(benchmark::State& state, eng::Scene& scene) {
  const Busyness b = Look(scene);
  state.counters["tables"] = b.tables;
  state.counters["busyTables"] = b.busyTables;
  state.counters["customers"] = b.customers;
  state.counters["plates"] = b.plates;
  state.counters["notes"] = b.notes;
  state.counters["objects"] = static_cast<double>(scene.objectCount());
  state.counters["enabledComponents"] = static_cast<double>(scene.enabledComponentCount());
  std::vector<Area*> areas;
  scene.FindObjectsOfType(areas, true);
  state.counters["areas"] = static_cast<double>(areas.size());
}

// Times one game frame per iteration and reports allocations per frame and how busy the
// restaurant is; a game that did not load skips the benchmark.
void MeasureFrames(benchmark::State& state, Game* game) {
  if (!game) {
    state.SkipWithError("the restaurant did not load, or play left the level it names");
    return;
  }
  const AllocationCounter allocations;
  for (auto _ : state) game->Step();
  allocations.Report(state);
  ReportBusyness(state, game->scene());
}

// One frame of the busy restaurant without a GPU: input, physics, every hook, routines,
// tweens, the navigation crowd, the UI layout of the event system.
void BM_RestaurantFrameHeadless(benchmark::State& state) {
  MeasureFrames(state, BusyGame(Game::Kind::Headless));
}
BENCHMARK(BM_RestaurantFrameHeadless)->Unit(benchmark::kMicrosecond);

// The same restaurant while the built-in player serves it: customers eat, pay, leave and
// arrive, notes fly to the avatar, the money counter changes. The player's own looking
// and steering (development code) is part of the figure.
void BM_RestaurantFrameHeadlessPlaying(benchmark::State& state) {
  Game* game = BusyGame(Game::Kind::Headless);
  if (game) game->SetAutoplay(true);
  MeasureFrames(state, game);
  if (game) game->SetAutoplay(false);
}
BENCHMARK(BM_RestaurantFrameHeadlessPlaying)->Unit(benchmark::kMicrosecond);

// One frame of the biggest restaurant, the seaside cafe (eleven areas, four dishes), every
// area open and busy, without a GPU.
void BM_SeasideFrameHeadless(benchmark::State& state) {
  MeasureFrames(state, BusyGame(Game::Kind::Headless, 2));
}
BENCHMARK(BM_SeasideFrameHeadless)->Unit(benchmark::kMicrosecond);

// A level change: the live restaurant destroyed and the next one copied (pizzeria and
// seaside cafe in turn), then the frame that frees the old one and builds the new one's
// navigation surface.
void BM_LevelChange(benchmark::State& state) {
  Game* game = BusyGame(Game::Kind::Headless, 1);
  if (!game) {
    state.SkipWithError("the restaurant did not load");
    return;
  }
  LevelLoader* loader = game->scene().FindObjectOfType<LevelLoader>();
  int next = 2;
  for (auto _ : state) {
    loader->LoadLevel(next);
    game->Step();
    next = 3 - next;
  }
  ReportBusyness(state, game->scene());
}
BENCHMARK(BM_LevelChange)->Unit(benchmark::kMillisecond);

// Milliseconds of wall time per call of frame, over count calls.
template <typename Frame>
double MeanMilliseconds(int count, Frame&& frame) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / count;
}

// Drawn frames of a busy restaurant offscreen at 540x960, each waited for. Time is wall time;
// CPU time is that of the whole process, the software rasterizer's threads included. Next to
// it, measured in the same run on the same context: the floor, a frame with nothing in it
// (the clears, the resolve, the image passes and the read-back alone), and the ratio to it.
// The frames are drawn at `tier`, at the top of its render-scale range (the scene's
// dynamic resolution is held still, so every repetition draws the same pixels).
void MeasureRenderedFrames(benchmark::State& state, Game* game, eng::QualityTier tier = eng::QualityTier::High) {
  if (!game) {
    state.SkipWithError("no offscreen OpenGL context or the restaurant did not load");
    return;
  }
  eng::PixelImage image;
  eng::Renderer& renderer = game->render().renderer();
  std::vector<DynamicResolution*> scalers;
  game->scene().FindObjectsOfType(scalers, true);
  for (DynamicResolution* d : scalers) d->followFrameTime = false;
  QualityDirector::ApplyTier(renderer, tier);
  renderer.ResizeBuffers(eng::QualityOf(tier).maxRenderScale, eng::QualityOf(tier).maxRenderScale);
  state.SetLabel(eng::QualityTierName(tier));
  // The first drawn frames make the shared materials and grow the draw lists.
  for (int i = 0; i < 5; ++i) {
    game->Step(true);
    renderer.ReadPixels(image);
  }
  const eng::CameraParams camera = eng::RenderSystem::DefaultCamera(kWidth, kHeight);
  const double floorMs = MeanMilliseconds(20, [&] {
    renderer.RenderFrame(camera, eng::LightParams{});
    renderer.ReadPixels(image);
  });
  game->Step(true);  // the restaurant's own draw lists again
  renderer.ReadPixels(image);
  const AllocationCounter allocations;
  double frameMs = 0.0;
  for (auto _ : state) {
    frameMs += MeanMilliseconds(1, [&] {
      game->Step(true);
      renderer.ReadPixels(image);  // waits for the GPU
    });
  }
  allocations.Report(state);
  ReportBusyness(state, game->scene());
  const eng::RenderStats& drawn = renderer.LastFrameStats();
  state.counters["drawCalls"] = drawn.drawCalls;
  state.counters["drawCallsShadow"] = drawn.shadowDrawCalls;
  state.counters["drawCallsMain"] = drawn.mainDrawCalls;
  state.counters["trianglesMain"] = drawn.mainTriangles;
  state.counters["trianglesShadow"] = drawn.shadowTriangles;
  state.counters["models"] = game->render().stats().meshRenderers;
  state.counters["floorMs"] = floorMs;
  if (state.iterations() > 0 && floorMs > 0.0)
    state.counters["timesFloor"] = frameMs / static_cast<double>(state.iterations()) / floorMs;
}

// The diner with every area open and busy.
void BM_RestaurantFrameRendered(benchmark::State& state) {
  MeasureRenderedFrames(state, BusyGame(Game::Kind::Rendered));
}
BENCHMARK(BM_RestaurantFrameRendered)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The busiest restaurant, the seaside cafe with every area open and busy.
void BM_SeasideFrameRendered(benchmark::State& state) {
  MeasureRenderedFrames(state, BusyGame(Game::Kind::Rendered, 2), static_cast<eng::QualityTier>(state.range(0)));
}
// At each quality tier: 2 high, 1 medium, 0 low.
BENCHMARK(BM_SeasideFrameRendered)
    ->ArgName("tier")
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Opening an area the way paying its last coin does (its pads' unlocked look, the rebuild of
// the tiles it changed), from the look it has while locked. The area is closed again, and the
// surface rebuilt to match, outside the timing.
void BM_NavRebuildOnUnlock(benchmark::State& state) {
  Game* game = BusyGame(Game::Kind::Headless);
  if (!game) {
    state.SkipWithError("the restaurant did not load");
    return;
  }
  std::vector<Area*> areas;
  game->scene().FindObjectsOfType(areas, true);
  Area* area = nullptr;
  for (Area* a : areas)
    if (!a->isDecors && !a->unlockers.empty()) area = a;
  auto* surface = eng::NavMeshSurface::Active();
  if (!area || !surface) {
    state.SkipWithError("no payable area or no navigation surface");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (const eng::Ref<AreaUnlocker>& padRef : area->unlockers) {
      AreaUnlocker* pad = padRef.Get();
      if (!pad) continue;
      for (const eng::Ref<eng::GameObject>& o : pad->unlockedGO)
        if (o) o->SetActive(false);
      for (const eng::Ref<eng::GameObject>& o : pad->lockedGO)
        if (o) o->SetActive(true);
    }
    surface->BuildNavMesh();
    area->unlocked = false;
    area->priceRemaining = 1;
    state.ResumeTiming();
    area->SpendMoneyToUnlock(1.f);
  }
  game->Step();
}
BENCHMARK(BM_NavRebuildOnUnlock)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  g_game.reset();
  benchmark::Shutdown();
  return 0;
}
