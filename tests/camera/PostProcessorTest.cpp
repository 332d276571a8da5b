// Image effects: the chain of passes and targets, the blur's sizes, materials, the power drift.
#include "camera/PostProcessor.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CameraTestSupport.h"
#include "camera/RendererImagePasses.h"
#include "platform/render/RenderSystem.h"

namespace {

using cameratest::CameraTest;
using Log = std::vector<std::string>;

// Records every request as a line: "get 540x960 -> #2", "pass #0 -> #1 dir 0,1",
// "copy #2 -> #1", "release #2". Targets are numbered from 2; the source is #0 and the
// destination #1.
class RecordingPasses : public ImageEffectPasses {
 public:
  // Each call gives a new id, even after a release, so the numbers in the log show the order in
  // which targets were taken.
  eng::RenderTexture GetTemporary(int width, int height) override {
    const eng::RenderTexture t{next_++, width, height};
    inUse_[t.id] = true;
    Add("get " + std::to_string(width) + "x" + std::to_string(height) + " -> " + Name(t));
    return t;
  }
  void ReleaseTemporary(eng::RenderTexture t) override {
    // operator[] inserts false for an unknown id, so a second release and the release of a target
    // never taken both fail here.
    EXPECT_TRUE(inUse_[t.id]) << "released twice or never taken: " << Name(t);
    inUse_[t.id] = false;
    Add("release " + Name(t));
  }
  void Blit(eng::RenderTexture s, eng::RenderTexture d) override { Add("copy " + Name(s) + " -> " + Name(d)); }
  // Only a material that holds _Dir gets the "dir" suffix, which tells the blur's passes from the
  // vignette's in the log.
  void Blit(eng::RenderTexture s, eng::RenderTexture d, const eng::Material& m) override {
    std::string line = "pass " + Name(s) + " -> " + Name(d);
    const int dir = eng::Shader::PropertyToID("_Dir");
    if (m.HasProperty(dir)) {
      const glm::vec4 v = m.GetVector(dir);
      // The cast drops fractions, so the log is exact only for whole directions such as 0,1 and
      // 1,0.
      line += " dir " + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    }
    Add(line);
    materials.push_back(&m);
  }
  const eng::Shader* LoadShader(const std::string& name) override {
    // Counted before the name is looked at, so failed loads count too.
    ++loads;
    if (name.empty() || name == "missing.frag") return nullptr;
    // The map owns the shaders: a name loaded twice gives the same pointer, valid as long as this
    // object lives.
    auto& s = shaders_[name];
    if (!s) s = std::make_unique<eng::Shader>(name, "");
    return s.get();
  }
  bool BlurAllowed() const override { return blurAllowed; }
  // Targets taken and not yet released; a finished frame must leave 0.
  int InUse() const {
    int n = 0;
    for (const auto& [id, used] : inUse_) n += used ? 1 : 0;
    return n;
  }

  Log log;
  bool blurAllowed = true;  // what the quality tier in force says
  // Borrowed pointers, one per pass with a material. They may be read only while the component
  // still keeps its materials, so before it is disabled.
  std::vector<const eng::Material*> materials;
  int loads = 0;

 private:
  static std::string Name(eng::RenderTexture t) { return "#" + std::to_string(t.id); }
  void Add(std::string line) { log.push_back(std::move(line)); }

  uint32_t next_ = 2;
  std::map<uint32_t, bool> inUse_;
  std::map<std::string, std::unique_ptr<eng::Shader>> shaders_;
};

const eng::RenderTexture kSource{0, 1080, 1920};
const eng::RenderTexture kDestination{1, 1080, 1920};

class PostProcessorTest : public CameraTest {
 protected:
  // Shaders are loaded through the passes given to OnRenderImage, so a test can still change names
  // and settings between Make and the first Render.
  PostProcessor* Make(bool vignette, bool blur) {
    auto* p = Object("Camera")->AddComponent<PostProcessor>();
    p->VignetteEnabled = vignette;
    p->BlurEnabled = blur;
    p->VignetteShader = "shaders/vignette.frag";
    p->BlurShader = "shaders/blur.frag";
    return p;
  }
  // Calls the hook directly with the recorder, so no render system is needed.
  void Render(PostProcessor& p) { p.OnRenderImage(passes, kSource, kDestination); }
  RecordingPasses passes;
};

TEST_F(PostProcessorTest, WithBothEffectsOffTheSourceIsCopiedAndNothingIsTaken) {
  PostProcessor* p = Make(false, false);
  Render(*p);
  EXPECT_EQ(passes.log, (Log{"copy #0 -> #1"}));
  EXPECT_TRUE(p->Materials.empty());
}

TEST_F(PostProcessorTest, VignetteThenBlurChainReleasesEveryTarget) {
  PostProcessor* p = Make(true, true);
  p->BlurTextureResolutionDivider = 2.f;
  Render(*p);
  // The vignette draws into #2 at full size. The blur takes #3 for its result and #4 for the step
  // between: vertical from #2 to #4, horizontal from #4 to #3. #4 and #2 go back as soon as they
  // have been read, while #3 must last until the copy into the destination.
  EXPECT_EQ(passes.log, (Log{"get 1080x1920 -> #2", "pass #0 -> #2", "get 540x960 -> #3", "get 540x960 -> #4",
                             "pass #2 -> #4 dir 0,1", "pass #4 -> #3 dir 1,0", "release #4", "release #2",
                             "copy #3 -> #1", "release #3"}));
  EXPECT_EQ(passes.InUse(), 0);
}

struct BlurSize {
  const char* name;
  float divider;
  int width, height;
  std::string expected;  // the size of both blur targets
  // What the field holds after the frame: the clamped divider is written back to the component.
  float storedDivider;
};

class BlurTargetSize : public PostProcessorTest, public ::testing::WithParamInterface<BlurSize> {};

TEST_P(BlurTargetSize, BothTargetsUseTheClampedDividerTruncated) {
  const BlurSize c = GetParam();
  PostProcessor* p = Make(false, true);
  p->BlurTextureResolutionDivider = c.divider;
  p->OnRenderImage(passes, eng::RenderTexture{0, c.width, c.height}, kDestination);
  // An ASSERT, because the next lines index the log and would read past its end if fewer requests
  // were made.
  ASSERT_GE(passes.log.size(), 2u);
  EXPECT_EQ(passes.log[0], "get " + c.expected + " -> #2");
  EXPECT_EQ(passes.log[1], "get " + c.expected + " -> #3");
  EXPECT_EQ(p->BlurTextureResolutionDivider, c.storedDivider);
  EXPECT_EQ(passes.InUse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dividers, BlurTargetSize,
                         ::testing::Values(BlurSize{"Half", 2.f, 1080, 1920, "540x960", 2.f},
                                           BlurSize{"BelowOneClampedToOne", 0.5f, 1080, 1920, "1080x1920", 1.f},
                                           BlurSize{"ZeroClampedToOne", 0.f, 1080, 1920, "1080x1920", 1.f},
                                           BlurSize{"Third", 3.f, 1080, 1920, "360x640", 3.f},
                                           BlurSize{"QuarterOfAnOddSize", 4.f, 1081, 1923, "270x480", 4.f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PostProcessorTest, ATierWithoutBlurRunsOnlyTheVignetteStraightIntoThePicture) {
  PostProcessor* p = Make(true, true);
  passes.blurAllowed = false;
  Render(*p);
  // With the blur denied, the vignette is the last effect and draws into the destination itself.
  EXPECT_EQ(passes.log, (Log{"pass #0 -> #1"})) << "no temporary target and no copy";
  passes.log.clear();
  passes.blurAllowed = true;  // back at high, the blur runs again
  Render(*p);
  // Ten requests are the full chain of vignette and blur, as listed in
  // VignetteThenBlurChainReleasesEveryTarget.
  EXPECT_EQ(passes.log.size(), 10u);
  EXPECT_EQ(passes.InUse(), 0);
}

TEST_F(PostProcessorTest, BlurRadiusOfZeroSkipsTheBlur) {
  PostProcessor* p = Make(false, true);
  // The blur is still enabled; a zero radius alone leads to the same single copy as with both
  // effects off.
  p->BlurRadius = 0.f;
  Render(*p);
  EXPECT_EQ(passes.log, (Log{"copy #0 -> #1"}));
}

TEST_F(PostProcessorTest, VignetteSendsItsProperties) {
  PostProcessor* p = Make(true, false);
  p->VignettePower = 0.3f;
  p->VignetteCenter = {0.1f, -0.2f};
  p->VignetteColor = {0.2f, 0.f, 0.4f, 1.f};
  Render(*p);
  EXPECT_EQ(passes.log, (Log{"pass #0 -> #1"}));
  ASSERT_EQ(passes.materials.size(), 1u);
  const eng::Material& m = *passes.materials[0];
  EXPECT_FLOAT_EQ(m.GetFloat(eng::Shader::PropertyToID("_VignettePower")), 0.3f);
  // The centre has two components and travels as a vec4 with z and w at zero.
  EXPECT_EQ(m.GetVector(eng::Shader::PropertyToID("_VignetteCenter")), glm::vec4(0.1f, -0.2f, 0.f, 0.f));
  EXPECT_EQ(m.GetColor(eng::Shader::PropertyToID("_VignetteColor")), glm::vec4(0.2f, 0.f, 0.4f, 1.f));
  EXPECT_EQ(p->CurVignetteMaterial, &m);
}

TEST_F(PostProcessorTest, MissingShadersBecomePlainCopiesAndLogEachFrame) {
  PostProcessor* p = Make(true, true);
  p->VignetteShader = "";
  p->BlurShader = "missing.frag";
  eng::Log::StartCapture();
  Render(*p);
  Render(*p);
  eng::Log::StopCapture();
  int vignette = 0, blur = 0;
  for (const eng::Log::Line& l : eng::Log::Captured()) {
    // Each comparison adds 0 or 1, so only lines with both the error level and the exact text are
    // counted.
    vignette += l.level == eng::LogLevel::Error && l.text == "Vignette shader missing";
    blur += l.level == eng::LogLevel::Error && l.text == "Blur shader missing";
  }
  EXPECT_EQ(vignette, 2);
  EXPECT_EQ(blur, 2);
  // The error is logged in both frames, but LoadShader is called only once over the whole test.
  EXPECT_EQ(passes.loads, 1) << "a shader that failed is not read again every frame";
  // Entry 0 takes #2, entry 1 fills it, entries 2 and 3 take #3 and #4, and entry 4 fills #3. A
  // missing shader changes what is drawn, not which targets are taken.
  EXPECT_EQ(passes.log[1], "copy #0 -> #2");
  EXPECT_EQ(passes.log[4], "copy #2 -> #3") << "the blur falls back to a copy into its output";
  EXPECT_EQ(passes.InUse(), 0);
  EXPECT_TRUE(p->Materials.empty());
}

TEST_F(PostProcessorTest, MaterialsAreMadeOnceAndRemadeAfterDisable) {
  PostProcessor* p = Make(true, true);
  Render(*p);
  Render(*p);
  EXPECT_EQ(p->Materials.size(), 2u);
  // One load per shader over two frames; the second frame uses the stored materials again.
  EXPECT_EQ(passes.loads, 2);
  p->SetEnabled(false);
  // Disabling empties the list and clears both Cur pointers, which would otherwise point at
  // materials that are no longer held. The next render loads both shaders again, hence 4 loads.
  EXPECT_TRUE(p->Materials.empty());
  EXPECT_EQ(p->CurVignetteMaterial, nullptr);
  EXPECT_EQ(p->CurBlurMaterial, nullptr);
  p->SetEnabled(true);
  Render(*p);
  EXPECT_EQ(p->Materials.size(), 2u);
  EXPECT_EQ(passes.loads, 4);
  EXPECT_NE(p->CurVignetteMaterial, nullptr);
  EXPECT_NE(p->CurBlurMaterial, nullptr);
}

struct Drift {
  const char* name;
  float speed;
  float target;
  bool variation;
  float low, high;  // the power after one second
};

class VignettePowerDrift : public PostProcessorTest, public ::testing::WithParamInterface<Drift> {};

TEST_P(VignettePowerDrift, PowerAfterOneSecond) {
  const Drift c = GetParam();
  PostProcessor* p = Make(true, false);
  // The setters are called before any frame, so all 60 frames run with the case's values.
  p->SetVignetteSmoothSpeed(c.speed);
  p->SetVignettePowerTarget(c.target);
  p->ActivePowerVariation(c.variation);
  Frames(60);
  EXPECT_GE(p->VignettePower, c.low);
  EXPECT_LE(p->VignettePower, c.high);
}

// At speed zero the power stays at its initial 0.5 although the target is 1. A target of 3 is held
// at 1, so the power may approach 1 but not pass it. With variation on, the offset is random, so
// only the range 0 to 1 can be checked.
INSTANTIATE_TEST_SUITE_P(Speeds, VignettePowerDrift,
                         ::testing::Values(Drift{"FrozenAtZeroSpeed", 0.f, 1.f, true, 0.5f, 0.5f},
                                           Drift{"SettlesOnTheTarget", 20.f, 0.8f, false, 0.799f, 0.801f},
                                           Drift{"TargetClampedToOne", 20.f, 3.f, false, 0.999f, 1.f},
                                           Drift{"VariationStaysInRange", 20.f, 0.5f, true, 0.f, 1.f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PostProcessorTest, RandomOffsetIsDrawnOnTheFirstFrameThenTenTimesASecond) {
  PostProcessor* p = Make(true, false);
  Frame();
  // A draw resets the timer, so zero here shows that the first frame has drawn.
  EXPECT_EQ(p->currentTime, 0.f);
  const float first = p->randomNumber;
  EXPECT_GE(first, -0.5f);
  EXPECT_LE(first, 0.5f);
  int draws = 0;
  float last = first;
  for (int i = 0; i < 60; ++i) {
    Frame();
    // A draw is seen only as a changed value; drawing the same number twice would go uncounted.
    if (p->randomNumber != last) ++draws;
    last = p->randomNumber;
  }
  // 0.1 s is six frames, or seven when rounding leaves the timer just short. Over 60 frames that
  // makes 8 to 10 draws, which is what 9 with a margin of 1 allows.
  EXPECT_NEAR(draws, 9, 1);
}

// The component on a real (headless) render system: the hook is installed and every
// temporary target of a frame goes back to the pool.
TEST_F(PostProcessorTest, HookRunsOnTheRenderSystemAndReturnsItsTargets) {
  eng::RenderSystem system;
  eng::RenderSystemDef def;
  def.headless = true;
  ASSERT_TRUE(system.Init(def));
  // Must come before RenderScene, since the first render loads the shaders from this folder.
  RendererImagePasses::SetContentFolder(RESTAURANT_SOURCE_DIR "/content");
  PostProcessor* p = Make(true, true);
  p->BlurTextureResolutionDivider = 2.f;
  system.RenderScene(scene);
  EXPECT_EQ(system.renderer().TemporariesInUse(), 0);
  // The vignette's target and the blur's two. They stay allocated in the pool after release, which
  // is why this count is 3 while the one in use is 0.
  EXPECT_EQ(system.renderer().TemporariesAllocated(), 3);
  EXPECT_EQ(p->Materials.size(), 2u) << "both shaders load from the content folder";
  p->SetEnabled(false);
  system.RenderScene(scene);
  // Had the hook still run after disabling, this render would have made the materials again.
  EXPECT_TRUE(p->Materials.empty());
  system.Shutdown();
}

}  // namespace
