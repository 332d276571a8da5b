// Offscreen rendering checked on the picture: colours of known objects, shadows, text,
// image passes, render scale, textures, screenshots and GPU timings.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PixelMeans.h"

#include "platform/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SelfTestScene.h"
#include "platform/render/Window.h"
#include "OffscreenSuite.h"

namespace eng {
namespace {


// Draws a known scene on a shared offscreen renderer, reads the screen back and judges it by mean
// colours, matching-pixel counts and integer brightness. Where to look comes from projecting the
// scene's own world points through its camera, and what to expect comes from its authored colours.
// Most thresholds are loose or relative, so lighting and smoothing can shift values a little. The
// renderer outlives each test, so the fixture's setup undoes any image hook or render scale the
// previous one left.
int Luma(const Rgb& c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

// Bounds are cut to whole pixels and the far edge is excluded: x = 10.6 with width 4 visits 10 to
// 13. Pixels outside the image are skipped, so a rectangle partly off screen just counts fewer.
template <class Pred>
int CountIn(const PixelImage& image, const ScreenRect& rect, Pred pred) {
  int n = 0;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
      if (x >= 0 && y >= 0 && x < image.width && y < image.height && pred(image.Pixel(x, y))) ++n;
  return n;
}

class OffscreenRender : public OffscreenSuite {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so the tests use renderer_ without
    // checking it for null.
    if (!renderer_)
      GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine (EGL with Mesa is needed); "
                      "picture checks skipped";
    // Hooks set by these tests capture locals by reference, so one left over must be dropped
    // before anything is drawn.
    renderer_->SetImageHook(nullptr);
    renderer_->ResizeBuffers(1.f, 1.f);
    scene_ = MakeSelfTestScene(renderer_->ScreenWidth(), renderer_->ScreenHeight());
  }
  PixelImage RenderScene() {
    DrawSelfTestScene(*renderer_, scene_);
    PixelImage image;
    // A failed read is recorded with EXPECT because ASSERT needs a function that returns void.
    EXPECT_TRUE(renderer_->ReadPixels(image));
    return image;
  }
  glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(WorldToScreenPoint(scene_.camera, world)); }

  SelfTestScene scene_;
};


TEST_F(OffscreenRender, TheSceneShowsItsObjectsShadowsAndText) {
  const PixelImage image = RenderScene();
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);

  // The crate's sunlit top is its authored red, at the pixel the camera math predicts.
  const Rgb box = MeanAround(image, ScreenOf(scene_.boxTop));
  // Authored channels run from 0 to 1 and are scaled to the 0 to 255 of the read-back pixels.
  const Rgb authored{static_cast<int>(scene_.boxColor.r * 255.f), static_cast<int>(scene_.boxColor.g * 255.f),
                     static_cast<int>(scene_.boxColor.b * 255.f)};
  EXPECT_NEAR(box.r, authored.r, 40);
  EXPECT_NEAR(box.g, authored.g, 40);
  EXPECT_NEAR(box.b, authored.b, 40);
  EXPECT_GT(box.r, box.g + 80);

  // The crate's shadow is darker and bluer than the open floor.
  const Rgb lit = MeanAround(image, ScreenOf(scene_.litFloor));
  const Rgb shade = MeanAround(image, ScreenOf(scene_.shadowedFloor));
  EXPECT_GT(Luma(lit), 200);
  EXPECT_GT(Luma(lit), Luma(shade) + 30);
  // Blue minus red measures the tint, so this holds only if the shadow shifts in hue and not
  // merely in brightness.
  EXPECT_GT(shade.b - shade.r, lit.b - lit.r + 10);

  // The heading's white glyphs cover part of the orange banner.
  const auto near = [](glm::u8vec4 c, const Color& want, int tolerance) {
    return std::abs(c.r - static_cast<int>(want.r * 255.f)) <= tolerance &&
           std::abs(c.g - static_cast<int>(want.g * 255.f)) <= tolerance &&
           std::abs(c.b - static_cast<int>(want.b * 255.f)) <= tolerance;
  };
  const ScreenRect banner = scene_.bannerRect;
  // Smoothed glyph edges blend white with orange and may match neither colour, so the two counts
  // need not add up to the banner's area.
  const int white = CountIn(image, banner, [&](glm::u8vec4 c) { return near(c, scene_.headingColor, 20); });
  const int orange = CountIn(image, banner, [&](glm::u8vec4 c) { return near(c, scene_.bannerColor, 8); });
  const float area = banner.width * banner.height;
  EXPECT_GT(white, area * 0.08f);
  EXPECT_GT(orange, area * 0.4f);

  // The world label's yellow glyphs stand around its projected position.
  const glm::vec2 label = ScreenOf(scene_.worldLabelPosition);
  // The 180 x 90 box is centred on the projected point and holds 16200 pixels, so 600 yellow ones
  // are under 4% of it.
  const int yellow = CountIn(image, ScreenRect{label.x - 90.f, label.y - 45.f, 180.f, 90.f},
                             [&](glm::u8vec4 c) { return near(c, scene_.worldLabelColor, 30); });
  EXPECT_GT(yellow, 600);
}

TEST_F(OffscreenRender, AMaterialPassInTheImageHookChangesThePicture) {
  const PixelImage plain = RenderScene();
  const Shader* shader = renderer_->LoadShader(std::string(RESTAURANT_SOURCE_DIR) + "/content/shaders/vignette.frag");
  ASSERT_NE(shader, nullptr);
  Material vignette(shader);
  vignette.SetFloat(Shader::PropertyToID("_VignettePower"), 1.f);
  vignette.SetVector(Shader::PropertyToID("_VignetteCenter"), glm::vec4(0.f));
  vignette.SetColor(Shader::PropertyToID("_VignetteColor"), Color(0.f, 0.f, 0.f, 1.f));
  Renderer& r = *renderer_;
  // The material pass writes to a temporary target, which is then copied to the destination.
  // Releasing it before returning is what lets the count of temporaries in use be zero afterwards.
  r.SetImageHook([&](RenderTexture source, RenderTexture destination) {
    const RenderTexture t = r.GetTemporary(source.width, source.height);
    r.Blit(source, t, vignette);
    r.Blit(t, destination);
    r.ReleaseTemporary(t);
  });
  Log::StartCapture();
  const PixelImage processed = RenderScene();
  Log::StopCapture();
  for (const Log::Line& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  EXPECT_EQ(r.TemporariesInUse(), 0);
  // Corners darken, the middle stays (the screen pass is drawn after the hook).
  const glm::vec2 corner(30.f, 200.f), middle(270.f, 480.f);
  // Both pictures are sampled at the same pixel, so the scene's own colours cancel out and only
  // the pass's effect remains.
  EXPECT_LT(Luma(MeanAround(processed, corner)), Luma(MeanAround(plain, corner)) - 40);
  EXPECT_NEAR(Luma(MeanAround(processed, middle)), Luma(MeanAround(plain, middle)), 6);
}

TEST_F(OffscreenRender, AScaledRenderBufferIsUpscaledToTheScreen) {
  renderer_->ResizeBuffers(0.5f, 0.5f);
  RenderTexture source;
  // The hook notes the size it is handed, half of 540 x 960, and still copies the picture on for
  // the colour check below.
  renderer_->SetImageHook([&](RenderTexture s, RenderTexture d) {
    source = s;
    renderer_->Blit(s, d);
  });
  const PixelImage image = RenderScene();
  EXPECT_EQ(source.width, 270);
  EXPECT_EQ(source.height, 480);
  ASSERT_EQ(image.width, 540);
  const Rgb box = MeanAround(image, ScreenOf(scene_.boxTop));
  EXPECT_GT(box.r, box.g + 80);
}

TEST_F(OffscreenRender, ScreenImagesKeepTheirTopRowAtTheTop) {
  // 2 x 2 texture, rows top-down: red green / blue white.
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const TextureId texture = renderer_->CreateTexture(2, 2, pixels);
  renderer_->DrawScreenImage(ScreenRect{100.f, 100.f, 200.f, 200.f}, texture, Color(1.f));
  renderer_->RenderFrame(scene_.camera, scene_.light);
  PixelImage image;
  ASSERT_TRUE(renderer_->ReadPixels(image));
  // Image y counts upward from the bottom, so y = 270 is near the top of a rectangle spanning 100
  // to 300. An upside-down texture would put blue and green at these points, failing both red
  // checks.
  const Rgb topLeft = MeanAround(image, {130.f, 270.f}), bottomRight = MeanAround(image, {270.f, 130.f});
  EXPECT_GT(topLeft.r, 200);
  EXPECT_LT(topLeft.g, 60);
  EXPECT_GT(bottomRight.r, 200);
  EXPECT_GT(bottomRight.g, 200);
  EXPECT_GT(bottomRight.b, 200);
  renderer_->DestroyTexture(texture);
}

TEST_F(OffscreenRender, ScreenshotsArePngFilesOfTheScreenSize) {
  RenderScene();
  const std::string path = ::testing::TempDir() + "render_screenshot.png";
  ASSERT_TRUE(renderer_->SaveScreenshotPNG(path));
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // A file shorter than 24 bytes fails the read and stops here, before the header is examined.
  ASSERT_TRUE(in.good());
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  // PNG stores width and height as big-endian 32-bit numbers at bytes 16 and 20: 540 is 0, 0, 2,
  // 28, since 2 * 256 + 28 = 540.
  const auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  EXPECT_EQ(be32(16), 540);
  EXPECT_EQ(be32(20), 960);
  std::remove(path.c_str());
}

TEST_F(OffscreenRender, GpuFrameTimesArriveAFewFramesLater) {
  // GPU times lag behind drawing, so several frames are drawn before two finished timings are
  // asked for.
  for (int i = 0; i < 4; ++i) RenderScene();
  renderer_->CaptureFrameTimings();
  FrameTiming timings[2];
  ASSERT_EQ(renderer_->GetLatestTimings(2, timings), 2);
  // Timings come newest first.
  EXPECT_GT(timings[0].frame, timings[1].frame);
  // The sum is checked so that a single frame reporting zero GPU time does not fail the test.
  EXPECT_GT(timings[0].gpuFrameTime + timings[1].gpuFrameTime, 0.0);
  EXPECT_GT(timings[0].cpuFrameTime, 0.0);
}

// Uses no fixture: the call gets only a path, and a false result skips the test.
TEST(RenderSelfTest, WritesThePictureOfTheSelfTestScene) {
  const std::string path = ::testing::TempDir() + "render_self_test.png";
  if (!RenderSelfTestScene(path)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine; skipped";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good());
  std::remove(path.c_str());
}

}  // namespace
}  // namespace eng
