// Offscreen frame cost at 540x960: the renderer's self-test scene, and a floor with 1,000 models.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/SelfTestScene.h"
#include "platform/render/Window.h"

namespace {

// One offscreen context and renderer for the whole run.
struct Gpu {
  eng::Window window;
  eng::Renderer renderer;
  bool ok = false;
  Gpu() {
    eng::WindowDef def;
    def.mode = eng::WindowMode::Offscreen;
    ok = window.Init(def) && renderer.Init(eng::RendererDef{}, &window);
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

}  // namespace

BENCHMARK_MAIN();
