// Offscreen frame cost at 540x960: the renderer's self-test scene, a floor with 1,000 models,
// and the sample scene drawn by the render system, alone and with 1,000 more models.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponentTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SelfTestScene.h"
#include "platform/render/Window.h"
#include "platform/ui/UiTypes.h"

namespace {

// One offscreen context for the whole run: a render system, whose renderer the plain
// renderer benchmarks use too.
struct Gpu {
  eng::RenderSystem system;
  eng::Renderer& renderer = system.renderer();
  bool ok = false;
  Gpu() {
    eng::RenderSystemDef def;
    def.window.mode = eng::WindowMode::Offscreen;
    ok = system.Init(def);
  }
};

Gpu& TheGpu() {
  static Gpu gpu;
  return gpu;
}

// Waits for the GPU so each iteration pays for its own frame.
void Finish(eng::Renderer& r) {
  eng::PixelImage image;
  r.ReadPixels(image);
}

void BM_SelfTestSceneFrame(benchmark::State& state) {
  Gpu& gpu = TheGpu();
  if (!gpu.ok) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const eng::SelfTestScene scene = eng::MakeSelfTestScene(540, 960);
  for (auto _ : state) {
    eng::DrawSelfTestScene(gpu.renderer, scene);
    Finish(gpu.renderer);
  }
}
BENCHMARK(BM_SelfTestSceneFrame)->Unit(benchmark::kMillisecond);

// A 40 x 25 grid of mixed shapes, all in view, with shadows, seen by the portrait follow camera, plus
// 20 world labels and a few lines of screen text.
void BM_ThousandModelsFrame(benchmark::State& state) {
  Gpu& gpu = TheGpu();
  if (!gpu.ok) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  eng::Renderer& r = gpu.renderer;
  const eng::SelfTestScene scene = eng::MakeSelfTestScene(540, 960);
  const eng::PrimitiveShape shapes[] = {eng::PrimitiveShape::Box, eng::PrimitiveShape::Cylinder,
                                        eng::PrimitiveShape::Sphere, eng::PrimitiveShape::Capsule,
                                        eng::PrimitiveShape::Cone};
  const eng::SurfaceMaterialId palette[] = {
      r.CreateSurfaceMaterial({0.92f, 0.28f, 0.24f, 1.f}), r.CreateSurfaceMaterial({0.27f, 0.59f, 0.94f, 1.f}),
      r.CreateSurfaceMaterial({0.31f, 0.78f, 0.43f, 1.f}), r.CreateSurfaceMaterial({1.f, 0.77f, 0.27f, 1.f})};
  eng::TextStyle labelStyle;
  labelStyle.size = 0.5f;
  labelStyle.align = eng::TextAlign::Center;
  labelStyle.outlineWidth = 0.04f;
  std::string labels[20];
  for (int i = 0; i < 20; ++i) labels[i] = "$" + std::to_string(10 * i);
  eng::TextStyle hud;
  hud.size = 30.f;
  hud.face = eng::FontFace::Bold;
  for (auto _ : state) {
    r.Submit({r.Primitive(eng::PrimitiveShape::Plane), glm::scale(glm::mat4(1.f), glm::vec3(60.f, 1.f, 60.f)), {},
              {1.f, 0.89f, 0.7f, 1.f}, eng::kDrawReceiveShadow});
    for (int i = 0; i < 1000; ++i) {
      const float x = static_cast<float>(i % 25) * 0.27f - 3.24f, z = static_cast<float>(i / 25) * 0.3f - 3.5f;
      glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(x, 0.12f, z));
      m = glm::rotate(m, static_cast<float>(i) * 0.37f, glm::vec3(0.f, 1.f, 0.f));
      m = glm::scale(m, glm::vec3(0.2f));
      r.Submit({r.Primitive(shapes[i % 5]), m, palette[i % 4]});
    }
    for (int i = 0; i < 20; ++i) {
      eng::WorldTextPlacement p;
      p.position = glm::vec3(static_cast<float>(i % 5) * 3.f - 6.f, 1.2f, static_cast<float>(i / 5) * 4.f - 4.f);
      r.DrawWorldText(labels[i], p, labelStyle);
    }
    r.DrawScreenText("Money 12,345", eng::ScreenRect{20.f, 900.f, 500.f, 40.f}, hud);
    r.DrawScreenText("Level 3", eng::ScreenRect{20.f, 860.f, 500.f, 40.f}, hud);
    r.RenderFrame(scene.camera, scene.light);
    Finish(r);
  }
  state.counters["drawCalls"] = r.LastFrameStats().drawCalls;
  state.counters["drawn"] = r.LastFrameStats().drawn;
}
BENCHMARK(BM_ThousandModelsFrame)->Unit(benchmark::kMillisecond);

// The CPU side alone: the same 1,000 submissions with no GPU (what a headless run pays).
void BM_ThousandModelsHeadless(benchmark::State& state) {
  eng::Renderer r;
  r.Init(eng::RendererDef{}, nullptr);
  const eng::SelfTestScene scene = eng::MakeSelfTestScene(540, 960);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i)
      r.Submit({r.Primitive(eng::PrimitiveShape::Box), glm::translate(glm::mat4(1.f), glm::vec3(static_cast<float>(i), 0.f, 0.f))});
    r.RenderFrame(scene.camera, scene.light);
  }
}
BENCHMARK(BM_ThousandModelsHeadless)->Unit(benchmark::kMicrosecond);

// The sample scene as drawn: only its drawing (components the render and UI modules do
// not know, such as the sample's behaviours, are left out).
void LoadSampleScene(eng::Scene& scene) {
  static const bool registered = [] {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    eng::RegisterRenderTypes(r);
    eng::RegisterUiTypes(r);
    return true;
  }();
  (void)registered;
  // The content folder of the working directory, or of the source tree two levels above
  // the benchmark (build/<dir>/bench_render).
  std::string path = "content/scenes/sample.json";
  if (!std::filesystem::exists(path)) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    path = (exe.parent_path().parent_path().parent_path() / "content/scenes/sample.json").string();
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  eng::Json j = eng::ParseJsonText(text.str(), path);
  const std::function<void(eng::Json&)> strip = [&](eng::Json& node) {
    if (node.contains("components")) {
      eng::Json kept = eng::Json::array();
      for (eng::Json& c : node["components"]) {
        const std::string type = c.contains("$type") ? c["$type"].get<std::string>() : c["type"].get<std::string>();
        if (eng::Registry::Get().Find(type)) kept.push_back(c);
      }
      node["components"] = kept;
    }
    if (node.contains("children"))
      for (eng::Json& child : node["children"]) strip(child);
  };
  for (eng::Json& node : j["objects"]) strip(node);
  eng::ProcessReset::Run();
  eng::Scene::SetActive(&scene);
  eng::SceneLoader::LoadText(j.dump(), "sample.json", scene);
}

// Adds a 40 x 25 grid of small mixed models in four colours in front of the sample's camera.
void AddModels(eng::Scene& scene, int count) {
  const eng::PrimitiveShape shapes[] = {eng::PrimitiveShape::Box, eng::PrimitiveShape::Cylinder,
                                        eng::PrimitiveShape::Sphere, eng::PrimitiveShape::Capsule,
                                        eng::PrimitiveShape::Cone};
  const eng::Color palette[] = {{0.92f, 0.28f, 0.24f, 1.f}, {0.27f, 0.59f, 0.94f, 1.f},
                                {0.31f, 0.78f, 0.43f, 1.f}, {1.f, 0.77f, 0.27f, 1.f}};
  for (int i = 0; i < count; ++i) {
    eng::GameObject* o = scene.CreateObject("Model");
    o->transform().SetLocalPosition({static_cast<float>(i % 40) * 0.28f - 5.5f, 0.12f,
                                     static_cast<float>(i / 40) * 0.4f - 3.5f});
    o->transform().SetLocalScale(glm::vec3(0.2f));
    auto* r = o->AddComponent<eng::MeshRenderer>();
    r->shape = shapes[i % 5];
    r->color = palette[i % 4];
  }
}

void SampleSceneFrame(benchmark::State& state, int extraModels) {
  Gpu& gpu = TheGpu();
  if (!gpu.ok) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  eng::Scene scene("sample");
  LoadSampleScene(scene);
  AddModels(scene, extraModels);
  for (auto _ : state) {
    gpu.system.RenderScene(scene);
    Finish(gpu.renderer);
  }
  state.counters["models"] = gpu.system.stats().meshRenderers;
  state.counters["uiItems"] = gpu.system.stats().uiImages + gpu.system.stats().uiLabels;
  state.counters["drawCalls"] = gpu.renderer.LastFrameStats().drawCalls;
  scene.Clear();
  eng::Scene::SetActive(nullptr);
}

void BM_SampleSceneFrame(benchmark::State& state) { SampleSceneFrame(state, 0); }
BENCHMARK(BM_SampleSceneFrame)->Unit(benchmark::kMillisecond);

void BM_SampleSceneThousandModelsFrame(benchmark::State& state) { SampleSceneFrame(state, 1000); }
BENCHMARK(BM_SampleSceneThousandModelsFrame)->Unit(benchmark::kMillisecond);

// The render system's own work for the same frame without a GPU: the renderer list, the
// materials, labels and the UI layout and submission.
void BM_SampleSceneThousandModelsHeadless(benchmark::State& state) {
  eng::RenderSystem system;
  eng::RenderSystemDef def;
  def.headless = true;
  system.Init(def);
  eng::Scene scene("sample");
  LoadSampleScene(scene);
  AddModels(scene, 1000);
  for (auto _ : state) system.RenderScene(scene);
  state.counters["models"] = system.stats().meshRenderers;
  scene.Clear();
  eng::Scene::SetActive(nullptr);
}
BENCHMARK(BM_SampleSceneThousandModelsHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
