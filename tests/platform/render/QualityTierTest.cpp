// Quality tiers: what each asks of the renderer, their names, and the picture at each tier
// (the same scene must read the same: objects, shadows and text at every tier).
#include "platform/render/QualityTier.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PixelMeans.h"

#include "platform/render/Renderer.h"
#include "platform/render/SelfTestScene.h"
#include "platform/render/Window.h"
#include "OffscreenSuite.h"

namespace eng {
namespace {

TEST(QualityTier, EachTierAsksForItsAntiAliasingShadowsEffectsAndScaleRange) {
  struct Case {
    QualityTier tier;
    const char* name;
    int msaa, shadowSize, taps;
    bool blur;
    float minScale, maxScale;
  };
  const std::vector<Case> cases = {
      {QualityTier::High, "high", 4, 2048, 3, true, 0.75f, 1.f},
      {QualityTier::Medium, "medium", 2, 1024, 2, false, 0.65f, 1.f},
      {QualityTier::Low, "low", 0, 1024, 1, false, 0.5f, 0.85f},
  };
  for (const Case& k : cases) {
    const RenderQuality& q = QualityOf(k.tier);
    EXPECT_EQ(q.tier, k.tier);
    EXPECT_EQ(q.msaaSamples, k.msaa) << k.name;
    EXPECT_EQ(q.shadowMapSize, k.shadowSize) << k.name;
    EXPECT_EQ(q.shadowFilterTaps, k.taps) << k.name;
    EXPECT_EQ(q.imageBlur, k.blur) << k.name;
    EXPECT_FLOAT_EQ(q.minRenderScale, k.minScale) << k.name;
    EXPECT_FLOAT_EQ(q.maxRenderScale, k.maxScale) << k.name;
    // The renderer's scalable buffers take 0.5 to 1.
    EXPECT_GE(q.minRenderScale, 0.5f);
    EXPECT_LE(q.maxRenderScale, 1.f);
    EXPECT_STREQ(QualityTierName(k.tier), k.name);
    EXPECT_EQ(ParseQualityTier(k.name), k.tier);
  }
  EXPECT_FALSE(ParseQualityTier("auto"));
  EXPECT_FALSE(ParseQualityTier("High"));
  EXPECT_EQ(LowerTier(QualityTier::High), QualityTier::Medium);
  EXPECT_EQ(LowerTier(QualityTier::Medium), QualityTier::Low);
  EXPECT_EQ(LowerTier(QualityTier::Low), QualityTier::Low);
}

TEST(QualityTier, TheRendererStartsAtHighAndKeepsTheQualityItIsGiven) {
  Renderer renderer;
  ASSERT_TRUE(renderer.Init(RendererDef{}, nullptr));
  EXPECT_EQ(renderer.Quality().tier, QualityTier::High);
  EXPECT_EQ(renderer.Quality().msaaSamples, 4);
  renderer.SetQuality(QualityOf(QualityTier::Low));
  EXPECT_EQ(renderer.Quality().tier, QualityTier::Low);
  EXPECT_EQ(renderer.Quality().shadowMapSize, 1024);
  EXPECT_FALSE(renderer.Quality().imageBlur);
}


int Luma(glm::u8vec4 c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }
int Luma(const Rgb& c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

// Horizontal neighbours whose brightness jumps by more than `step`: hard, unsmoothed edges.
int HardSteps(const PixelImage& image, int step) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 1; x < image.width; ++x)
      if (std::abs(Luma(image.Pixel(x, y)) - Luma(image.Pixel(x - 1, y))) > step) ++n;
  return n;
}

int PixelsThatDiffer(const PixelImage& a, const PixelImage& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++n;
  return n;
}

class QualityTierPicture : public OffscreenSuite {
 protected:
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine; picture checks skipped";
    renderer_->ResizeBuffers(1.f, 1.f);
    scene_ = MakeSelfTestScene(renderer_->ScreenWidth(), renderer_->ScreenHeight());
  }
  void TearDown() override {
    if (renderer_) renderer_->SetQuality(QualityOf(QualityTier::High));
  }
  PixelImage RenderAt(QualityTier tier) {
    renderer_->SetQuality(QualityOf(tier));
    DrawSelfTestScene(*renderer_, scene_);
    PixelImage image;
    EXPECT_TRUE(renderer_->ReadPixels(image));
    return image;
  }
  glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(WorldToScreenPoint(scene_.camera, world)); }

  SelfTestScene scene_;
};


TEST_F(QualityTierPicture, EveryTierShowsTheObjectsTheirShadowsAndTheText) {
  for (QualityTier tier : {QualityTier::High, QualityTier::Medium, QualityTier::Low}) {
    const PixelImage image = RenderAt(tier);
    const char* name = QualityTierName(tier);
    ASSERT_EQ(image.width, 540) << name;
    const Rgb box = MeanAround(image, ScreenOf(scene_.boxTop));
    EXPECT_GT(box.r, box.g + 80) << name << ": the red crate";
    const Rgb lit = MeanAround(image, ScreenOf(scene_.litFloor));
    const Rgb shade = MeanAround(image, ScreenOf(scene_.shadowedFloor));
    EXPECT_GT(Luma(lit), 200) << name;
    EXPECT_GT(Luma(lit), Luma(shade) + 30) << name << ": the crate's shadow";
    const ScreenRect banner = scene_.bannerRect;
    int white = 0;
    for (int y = static_cast<int>(banner.y); y < static_cast<int>(banner.y + banner.height); ++y)
      for (int x = static_cast<int>(banner.x); x < static_cast<int>(banner.x + banner.width); ++x)
        if (Luma(image.Pixel(x, y)) > 235) ++white;
    EXPECT_GT(white, banner.width * banner.height * 0.08f) << name << ": the heading's glyphs";
  }
}

TEST_F(QualityTierPicture, LowerTiersDrawHarderEdgesAndHighComesBackExactly) {
  const PixelImage high = RenderAt(QualityTier::High);
  const PixelImage medium = RenderAt(QualityTier::Medium);
  const PixelImage low = RenderAt(QualityTier::Low);
  // Fewer anti-aliasing samples (medium has none on a driver without 2x) and a narrower
  // shadow filter leave more abrupt steps along the outlines.
  EXPECT_LT(HardSteps(high, 60), HardSteps(medium, 60));
  EXPECT_LT(HardSteps(medium, 60), HardSteps(low, 60));
  EXPECT_GT(PixelsThatDiffer(high, low), 200);
  // Switching back remakes the targets and shadow map as they were.
  const PixelImage again = RenderAt(QualityTier::High);
  EXPECT_EQ(PixelsThatDiffer(high, again), 0);
}

// Dynamic resolution draws into part of the multisampled buffers made for the top of the
// tier's range: the picture at a step down, and back up, is the one that buffers made for
// that scale draw, with nothing left over from the larger frame before it.
TEST_F(QualityTierPicture, RenderScaleStepsDrawWhatTargetsMadeForTheScaleDraw) {
  const PixelImage full = RenderAt(QualityTier::High);
  renderer_->ResizeBuffers(0.8f, 0.8f);
  const PixelImage stepped = RenderAt(QualityTier::High);
  renderer_->ResizeBuffers(1.f, 1.f);
  const PixelImage back = RenderAt(QualityTier::High);

  RenderQuality topAtStep = QualityOf(QualityTier::High);
  topAtStep.maxRenderScale = 0.8f;  // the buffers are made again, at 0.8
  renderer_->SetQuality(topAtStep);
  renderer_->ResizeBuffers(0.8f, 0.8f);
  DrawSelfTestScene(*renderer_, scene_);
  PixelImage made;
  ASSERT_TRUE(renderer_->ReadPixels(made));
  renderer_->ResizeBuffers(1.f, 1.f);

  EXPECT_GT(PixelsThatDiffer(full, stepped), 200);  // the step shows
  EXPECT_EQ(PixelsThatDiffer(stepped, made), 0);
  EXPECT_EQ(PixelsThatDiffer(full, back), 0);
}

}  // namespace
}  // namespace eng
