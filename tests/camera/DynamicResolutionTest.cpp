// The render-scale control: button steps within the bounds, resize requests, the unmeasured
// first frames and the statistics text.
#include "camera/DynamicResolution.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CameraTestSupport.h"
#include "platform/render/RenderSystem.h"

namespace {

using cameratest::CameraTest;

// Drives DynamicResolution through simulated presses and frame steps, then compares its scales,
// its label text and, in the suite with a renderer, the scale the renderer was asked for. Make
// puts the label and the component on one object and links them. Press takes two frames, one down
// and one up, so the next call counts as a new press. Tests on the plain fixture draw nothing and
// so have no frame timings, while the renderer fixture shares one headless renderer across its
// tests.
class DynamicResolutionTest : public CameraTest {
 protected:
  DynamicResolution* Make() {
    eng::GameObject* o = Object("Stats");
    label = o->AddComponent<eng::TextLabel>();
    auto* d = o->AddComponent<DynamicResolution>();
    d->screenText = label;
    return d;
  }
  // A frame in which the named buttons go down (they come up again in the next frame).
  void Press(bool fire1, bool fire2) {
    Frame([&] {
      if (fire1) eng::Input::FeedKey(eng::Key::Space, true);
      if (fire2) eng::Input::FeedMouseButton(1, true);
    });
    Frame([] {
      eng::Input::FeedKey(eng::Key::Space, false);
      eng::Input::FeedMouseButton(1, false);
    });
  }
  eng::TextLabel* label = nullptr;
};

// A headless render system for the tests that look at what the renderer was asked.
class DynamicResolutionOnRenderer : public DynamicResolutionTest {
 protected:
  static void SetUpTestSuite() {
    // This function hides the base's, so the types get registered only through an explicit call.
    DynamicResolutionTest::SetUpTestSuite();
    system_ = std::make_unique<eng::RenderSystem>();
    eng::RenderSystemDef def;
    def.headless = true;
    ASSERT_TRUE(system_->Init(def));
  }
  static void TearDownTestSuite() { system_.reset(); }
  void SetUp() override {
    DynamicResolutionTest::SetUp();
    // The renderer outlives each test, so a scale left by the one before is undone here.
    renderer().ResizeBuffers(1.f, 1.f);
  }
  static eng::Renderer& renderer() { return system_->renderer(); }
  static inline std::unique_ptr<eng::RenderSystem> system_;
};

TEST_F(DynamicResolutionOnRenderer, ButtonsStepBothScalesWithinTheBounds) {
  DynamicResolution* d = Make();
  struct Step {
    bool fire1, fire2;
    float scale;
  };
  // A press moves the scale by 0.1 between 0.5 and 1. With both buttons down at 0.5 the result is
  // 0.6: the lowering comes first and is held at 0.5, then the raising applies. The other order
  // would end at 0.5.
  const std::vector<Step> steps = {
      {true, false, 0.9f}, {true, false, 0.8f}, {true, false, 0.7f}, {true, false, 0.6f},
      {true, false, 0.5f}, {true, false, 0.5f}, {true, true, 0.6f},  {false, true, 0.7f},
      {false, true, 0.8f}, {false, true, 0.9f}, {false, true, 1.f},  {false, true, 1.f},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    Press(steps[i].fire1, steps[i].fire2);
    EXPECT_NEAR(d->m_widthScale, steps[i].scale, 1e-5f) << "step " << i;
    EXPECT_NEAR(d->m_heightScale, steps[i].scale, 1e-5f) << "step " << i;
    EXPECT_NEAR(renderer().WidthScaleFactor(), steps[i].scale, 1e-5f) << "step " << i;
  }
  // Exact, unlike the checks above: the bound itself is stored, not a sum of 0.1 steps with its
  // rounding.
  EXPECT_EQ(d->m_widthScale, 1.f) << "held at the upper bound";
}

TEST_F(DynamicResolutionOnRenderer, FrameWithoutAPressAsksForNoResize) {
  Make();
  Frame();
  // Changes the renderer without telling the component, whose own scales are still 1. A resize
  // request in the next frames would overwrite 0.7 and 0.8.
  renderer().ResizeBuffers(0.7f, 0.8f);
  Frames(3);
  EXPECT_FLOAT_EQ(renderer().WidthScaleFactor(), 0.7f);
  EXPECT_FLOAT_EQ(renderer().HeightScaleFactor(), 0.8f);
}

TEST_F(DynamicResolutionOnRenderer, FirstTwoFramesAreNotMeasured) {
  DynamicResolution* d = Make();
  for (int frame = 1; frame <= 3; ++frame) {
    system_->RenderScene(scene);  // a timing exists before every frame
    Frame();
    if (frame <= 2) {
      EXPECT_EQ(d->m_cpuFrameTime, 0.0) << "frame " << frame;
      EXPECT_EQ(d->m_gpuFrameTime, 0.0) << "frame " << frame;
    }
  }
  eng::FrameTiming latest[2];
  // Nothing was drawn since the third frame, so these are the timings the component read; entry 0
  // is the one it keeps.
  ASSERT_EQ(renderer().GetLatestTimings(2, latest), 2);
  EXPECT_EQ(d->m_cpuFrameTime, latest[0].cpuFrameTime);
  EXPECT_EQ(d->m_frameCount, 3u);
}

TEST_F(DynamicResolutionOnRenderer, FollowingTheFrameTimeMovesTheScaleWithinTheTiersRange) {
  struct Case {
    eng::QualityTier tier;
    float start;
    float frameSeconds;  // the frame interval (a headless renderer has no GPU timer)
    float expected;
  };
  const std::vector<Case> cases = {
      {eng::QualityTier::High, 1.f, 0.05f, 0.75f},        // long frames: down to the tier's floor
      {eng::QualityTier::Low, 1.f, 0.05f, 0.5f},
      {eng::QualityTier::Medium, 0.7f, 1.f / 60.f, 1.f},  // frames that keep the budget: back up
      {eng::QualityTier::Low, 1.f, 1.f / 60.f, 0.85f},    // clamped under the tier's top
  };
  eng::Log::StartCapture();  // no timings headless: each frame says it skipped
  for (const Case& k : cases) {
    const std::string name = eng::QualityTierName(k.tier);
    renderer().SetQuality(eng::QualityOf(k.tier));
    renderer().ResizeBuffers(k.start, k.start);
    DynamicResolution* d = Make();
    d->followFrameTime = true;
    // Set along with the renderer's scale so that both start from the same value.
    d->m_widthScale = d->m_heightScale = k.start;
    // 400 frames are 20 s at 0.05 s and about 6.7 s at 1/60 s, long enough for the scale to settle
    // at its limit from either side.
    for (int i = 0; i < 400; ++i) {
      eng::Input::BeginFrame();
      eng::Engine::Step(scene, k.frameSeconds, false);
    }
    EXPECT_NEAR(d->m_widthScale, k.expected, 1e-4f) << name;
    EXPECT_NEAR(d->m_heightScale, k.expected, 1e-4f) << name;
    EXPECT_NEAR(renderer().WidthScaleFactor(), k.expected, 1e-4f) << name;
    // A component left over from this case would go on resizing the shared renderer during the
    // next one.
    scene.Clear();
  }
  eng::Log::StopCapture();
  // The renderer is shared, so the last case's Low tier must not reach the tests that follow.
  renderer().SetQuality(eng::QualityOf(eng::QualityTier::High));
}

TEST_F(DynamicResolutionOnRenderer, WithTheButtonsOffATapChangesNothing) {
  DynamicResolution* d = Make();
  d->stepWithButtons = false;
  Press(true, false);
  Press(false, true);
  EXPECT_EQ(d->m_widthScale, 1.f);
  EXPECT_EQ(renderer().WidthScaleFactor(), 1.f);
}

TEST_F(DynamicResolutionOnRenderer, TextShowsScalesResolutionFactorsAndTimes) {
  DynamicResolution* d = Make();
  eng::Camera::SetScreenSize(1080, 1921);
  Frame();
  EXPECT_EQ(label->text, "Scale: 1.000x1.000\nResolution: 1080x1921\nScaleFactor: 1.000x1.000\nGPU: 0.000 CPU: 0.000");
  Press(true, false);
  // Measured times differ from run to run, so they are taken from the component. The first frame
  // is not measured, which is why the text above can be compared with zeros.
  char times[64];
  std::snprintf(times, sizeof times, "GPU: %.3f CPU: %.3f", d->m_gpuFrameTime, d->m_cpuFrameTime);
  // 1080 x 0.9 = 972, and 1921 x 0.9 = 1728.9 appears as 1729, so the height is not simply cut to
  // a whole number.
  EXPECT_EQ(label->text, "Scale: 0.900x0.900\nResolution: 972x1729\nScaleFactor: 0.900x0.900\n" + std::string(times));
}

TEST_F(DynamicResolutionTest, FirstFrameWritesTheTwoLineText) {
  Make();
  // Runs the start hooks without an update, so the label holds the text written at the start,
  // which has no factors or times.
  scene.RunStarts();
  EXPECT_EQ(label->text, "Scale: 1.000x1.000\nResolution: 540x960\n");
}

TEST_F(DynamicResolutionTest, AStretchOfFramesWithoutTimingsIsLoggedOnceNotEveryFrame) {
  Make();
  eng::Log::StartCapture();
  // The third frame is the first to be measured, so the single warning carries the number 3 and
  // the 297 frames after it stay silent.
  Frames(300);  // nothing drawn: no timings at all
  eng::Log::StopCapture();
  ASSERT_EQ(eng::Log::Captured().size(), 1u);
  EXPECT_TRUE(eng::Log::HasCaptured(eng::LogLevel::Warning, "Skipping frame 3, didn't get enough frame timings."));
}

TEST_F(DynamicResolutionTest, FrameWithoutEnoughTimingsIsSkippedAndLogged) {
  DynamicResolution* d = Make();
  eng::Log::StartCapture();
  // Three frames are the shortest run that can warn. A warning raised in frame 1 or 2 would carry
  // that frame's number and fail the message check.
  Frames(3);
  eng::Log::StopCapture();
  ASSERT_EQ(eng::Log::Captured().size(), 1u) << "frames 1 and 2 are not measured";
  EXPECT_TRUE(eng::Log::HasCaptured(eng::LogLevel::Warning, "Skipping frame 3, didn't get enough frame timings."));
  EXPECT_EQ(d->m_cpuFrameTime, 0.0);
}

}  // namespace
