// The renderer without a GPU: resources, temporary targets, the image hook, scaling, timings.
#include "platform/render/Renderer.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace eng {
namespace {

// Drives one Renderer through its public calls and checks what still works when nothing reaches a
// GPU: handles, pooled targets, buffer scaling, the image hook, timings and shader sources. The
// fixture starts the renderer from a default RendererDef, and GoogleTest builds a new fixture for
// each test, so pools, handles and captured timings start empty every time. Much of the state
// moves on only when RenderFrame runs, so tests render frames to trigger the hook, age the pool or
// produce timings. The Material test at the end needs no renderer.
class HeadlessRenderer : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs on a renderer that
  // did not start.
  void SetUp() override { ASSERT_TRUE(renderer.Init(RendererDef{}, nullptr)); }
  Renderer renderer;
  CameraParams camera;
  LightParams light;
};

TEST_F(HeadlessRenderer, AcceptsAFullFrameAndDrawsNothing) {
  EXPECT_TRUE(renderer.IsHeadless());
  // The scaling cases further down are worked out from this same 540 by 960 size.
  EXPECT_EQ(renderer.ScreenWidth(), 540);
  EXPECT_EQ(renderer.ScreenHeight(), 960);
  for (int s = 0; s < kPrimitiveShapeCount; ++s) EXPECT_TRUE(renderer.Primitive(static_cast<PrimitiveShape>(s)).IsValid());
  renderer.Submit({renderer.Primitive(PrimitiveShape::Box), glm::mat4(1.f)});
  renderer.DrawWorldText("$25", WorldTextPlacement{}, TextStyle{});
  renderer.DrawScreenText("Hello", ScreenRect{0.f, 0.f, 100.f, 50.f}, TextStyle{});
  renderer.DrawScreenRect(ScreenRect{0.f, 0.f, 10.f, 10.f}, Color(1.f));
  renderer.RenderFrame(camera, light);
  renderer.Present();
  // Only the submitted box counts as a draw item; the two texts and the rectangle do not add to
  // it.
  EXPECT_EQ(renderer.LastFrameStats().drawItems, 1);
  EXPECT_EQ(renderer.LastFrameStats().drawCalls, 0);
  PixelImage image;
  EXPECT_FALSE(renderer.ReadPixels(image));
  // Text is still measured.
  EXPECT_GT(MeasureText(renderer.Fonts(), "Hello", TextStyle{}).x, 0.f);
}

TEST_F(HeadlessRenderer, StaleHandlesReadAsEmpty) {
  const MeshId mesh = renderer.CreateMesh(MakeBox(glm::vec3(2.f)));
  renderer.DestroyMesh(mesh);
  const MeshId reused = renderer.CreateMesh(MakeBox(glm::vec3(1.f)));
  // The freed slot is reused, so the index alone cannot tell the two handles apart; they must
  // differ in something else.
  EXPECT_EQ(reused.index, mesh.index);
  EXPECT_FALSE(reused == mesh);

  const SurfaceMaterialId shared = renderer.CreateSurfaceMaterial(Color(1.f, 0.f, 0.f, 1.f));
  renderer.DestroySurfaceMaterial(shared);
  // A destroyed material reads back as all ones, not as its old red.
  EXPECT_EQ(renderer.GetSurfaceMaterialColor(shared), Color(1.f));
}

TEST_F(HeadlessRenderer, ClonedMaterialsChangeAlone) {
  const SurfaceMaterialId shared = renderer.CreateSurfaceMaterial(Color(0.2f, 0.4f, 0.6f, 1.f));
  const SurfaceMaterialId own = renderer.CloneSurfaceMaterial(shared);
  EXPECT_EQ(renderer.GetSurfaceMaterialColor(own), Color(0.2f, 0.4f, 0.6f, 1.f));
  renderer.SetSurfaceMaterialColor(own, Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(renderer.GetSurfaceMaterialColor(shared), Color(0.2f, 0.4f, 0.6f, 1.f));
  EXPECT_EQ(renderer.GetSurfaceMaterialColor(own), Color(1.f, 0.f, 0.f, 1.f));
}

TEST_F(HeadlessRenderer, TemporaryTargetsArePooledBySize) {
  const RenderTexture a = renderer.GetTemporary(270, 480);
  const RenderTexture b = renderer.GetTemporary(270, 480);
  // The first target is still in use, so an equal size must not hand it out again.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.width, 270);
  EXPECT_EQ(a.height, 480);
  EXPECT_EQ(renderer.TemporariesInUse(), 2);
  renderer.ReleaseTemporary(a);
  EXPECT_EQ(renderer.TemporariesInUse(), 1);
  // A released target of the same size is handed out again; another size is new.
  EXPECT_EQ(renderer.GetTemporary(270, 480), a);
  const RenderTexture c = renderer.GetTemporary(100, 100);
  // Four requests made three targets, because the third request got a back.
  EXPECT_EQ(renderer.TemporariesAllocated(), 3);
  for (RenderTexture t : {a, b, c}) renderer.ReleaseTemporary(t);
  EXPECT_EQ(renderer.TemporariesInUse(), 0);
  // Releasing twice or releasing a permanent target changes nothing.
  renderer.ReleaseTemporary(a);
  // The second release of a must not push the count below zero.
  EXPECT_EQ(renderer.TemporariesInUse(), 0);
  // Sizes below one pixel are raised to one.
  const RenderTexture tiny = renderer.GetTemporary(0, -3);
  EXPECT_EQ(tiny.width, 1);
  EXPECT_EQ(tiny.height, 1);
  renderer.ReleaseTemporary(tiny);
}

TEST_F(HeadlessRenderer, UnusedTemporariesAreFreedAfterAWhile) {
  renderer.ReleaseTemporary(renderer.GetTemporary(64, 64));
  EXPECT_EQ(renderer.TemporariesAllocated(), 1);
  // Rendering frames is what ages an idle target. The test fixes only that 40 frames are enough,
  // not the exact limit.
  for (int i = 0; i < 40; ++i) renderer.RenderFrame(camera, light);
  EXPECT_EQ(renderer.TemporariesAllocated(), 0);
}

TEST_F(HeadlessRenderer, TheImageHookGetsTheScaledSourceAndTheFullDestination) {
  // Expected sizes are the factor times 540 by 960, so 0.75 gives 405. Factors are held between
  // 0.5 and 1: 0.1 acts as 0.5 (270 wide) and 2 acts as 1 (960 high).
  struct Case {
    float requestW, requestH;
    int sourceW, sourceH;
  } cases[] = {{1.f, 1.f, 540, 960}, {0.5f, 0.5f, 270, 480}, {0.75f, 1.f, 405, 960}, {0.1f, 2.f, 270, 960}};
  for (const Case& k : cases) {
    renderer.ResizeBuffers(k.requestW, k.requestH);
    RenderTexture source, destination;
    int calls = 0;
    // The hook captures locals of this iteration by reference, so it must not run after the
    // iteration ends. Each pass installs a new hook before rendering, and nothing renders after
    // the loop.
    renderer.SetImageHook([&](RenderTexture s, RenderTexture d) {
      source = s;
      destination = d;
      ++calls;
    });
    renderer.RenderFrame(camera, light);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(source.width, k.sourceW);
    EXPECT_EQ(source.height, k.sourceH);
    EXPECT_EQ(destination.width, 540);
    EXPECT_EQ(destination.height, 960);
  }
  // Still set from the last case, which asked for 0.1 and 2: the getters return the limited
  // factors, not the requested ones.
  EXPECT_FLOAT_EQ(renderer.WidthScaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(renderer.HeightScaleFactor(), 1.f);
}

TEST_F(HeadlessRenderer, FrameTimingsAreCapturedNewestFirst) {
  FrameTiming timings[3];
  renderer.CaptureFrameTimings();
  EXPECT_EQ(renderer.GetLatestTimings(2, timings), 0);
  for (int i = 0; i < 3; ++i) renderer.RenderFrame(camera, light);
  EXPECT_EQ(renderer.GetLatestTimings(2, timings), 0);  // nothing until captured
  renderer.CaptureFrameTimings();
  // Three frames were rendered but only the two asked for come back.
  ASSERT_EQ(renderer.GetLatestTimings(2, timings), 2);
  EXPECT_GT(timings[0].frame, timings[1].frame);
  // Zero is accepted because an empty frame can be shorter than the clock can resolve.
  EXPECT_GE(timings[0].cpuFrameTime, 0.0);
  EXPECT_EQ(timings[0].gpuFrameTime, 0.0);
}

TEST_F(HeadlessRenderer, ShadersAreReadOnceAndMissingOnesAreReported) {
  const std::string path = std::string(RESTAURANT_SOURCE_DIR) + "/content/shaders/vignette.frag";
  const Shader* shader = renderer.LoadShader(path);
  ASSERT_NE(shader, nullptr);
  // The same pointer shows that the second load returned the shader already held.
  EXPECT_EQ(renderer.LoadShader(path), shader);
  EXPECT_NE(shader->Source().find("_VignettePower"), std::string::npos);
  // Capture has to start before the failing load, or its error line would not be there to find.
  Log::StartCapture();
  EXPECT_EQ(renderer.LoadShader("/nonexistent/shader.frag"), nullptr);
  Log::StopCapture();
  EXPECT_TRUE(Log::HasCaptured(LogLevel::Error, "cannot read shader /nonexistent/shader.frag"));
}

TEST(Material, PropertiesAreAddressedByStableIds) {
  const int power = Shader::PropertyToID("_VignettePower");
  const int dir = Shader::PropertyToID("_Dir");
  EXPECT_NE(power, dir);
  EXPECT_EQ(Shader::PropertyToID("_VignettePower"), power);
  EXPECT_EQ(Shader::PropertyName(dir), "_Dir");
  // An id that was never given out yields an empty name instead of failing.
  EXPECT_EQ(Shader::PropertyName(-1), "");

  Material m;
  EXPECT_FALSE(m.HasProperty(power));
  // Reading a property that was never set gives zero.
  EXPECT_EQ(m.GetFloat(power), 0.f);
  m.SetFloat(power, 0.5f);
  m.SetVector(dir, glm::vec4(0.f, 1.f, 0.f, 0.f));
  m.SetFloat(power, 0.75f);  // overwrites, does not add
  // Floats and vectors are counted together: one of each makes two, and the repeated SetFloat adds
  // none.
  EXPECT_EQ(m.Properties().size(), 2u);
  EXPECT_EQ(m.GetFloat(power), 0.75f);
  EXPECT_EQ(m.GetVector(dir), glm::vec4(0.f, 1.f, 0.f, 0.f));
}

}  // namespace
}  // namespace eng
