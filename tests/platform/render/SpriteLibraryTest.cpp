// The sprites drawn by code: every name paints a clean picture, white ones take a tint,
// and the library finds them by name and reports unknown names once.
#include "platform/render/SpriteLibrary.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteArt.h"

namespace eng {
namespace {

struct Coverage {
  float opaque = 0.f;      // fraction of pixels with alpha above one half
  bool whiteInk = true;    // every such pixel is white
  bool clearCorners = true;
};

Coverage Measure(const SpriteBitmap& b) {
  Coverage c;
  int opaque = 0;
  for (size_t i = 0; i + 3 < b.rgba.size(); i += 4) {
    if (b.rgba[i + 3] <= 127) continue;
    ++opaque;
    if (b.rgba[i] < 225 || b.rgba[i + 1] < 225 || b.rgba[i + 2] < 225) c.whiteInk = false;
  }
  c.opaque = static_cast<float>(opaque) / static_cast<float>(b.width * b.height);
  const int w = b.width, h = b.height;
  for (int corner : {0, w - 1, (h - 1) * w, h * w - 1})
    if (b.rgba[static_cast<size_t>(corner) * 4 + 3] != 0) c.clearCorners = false;
  return c;
}

TEST(SpriteArt, EverySpritePaintsAnIconWithClearCorners) {
  // White sprites take the UI colour as their tint; the others keep their own colours.
  enum class Ink { White, Coloured, Shaded };
  const struct {
    const char* name;
    Ink ink;
  } cases[] = {{"burger", Ink::Coloured},       {"broccoli", Ink::Coloured},      {"note", Ink::Coloured},
               {"pizza", Ink::Coloured},        {"fish", Ink::Coloured},
               {"lock", Ink::White},            {"arrow", Ink::White},            {"gear", Ink::White},
               {"circle", Ink::White},          {"ring", Ink::White},             {"rounded", Ink::White},
               {"speaker", Ink::White},         {"speaker_off", Ink::White},      {"vibrate", Ink::White},
               {"joystick_base", Ink::White},   {"joystick_handle", Ink::Shaded}};
  EXPECT_EQ(BuiltInSpriteNames().size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteBitmap b;
    ASSERT_TRUE(DrawBuiltInSprite(c.name, b));
    ASSERT_GT(b.width, 0);
    ASSERT_EQ(b.rgba.size(), static_cast<size_t>(b.width * b.height * 4));
    const Coverage m = Measure(b);
    EXPECT_TRUE(m.clearCorners);
    EXPECT_GT(m.opaque, 0.04f);
    EXPECT_LT(m.opaque, 0.9f);
    if (c.ink != Ink::Shaded) {
      EXPECT_EQ(m.whiteInk, c.ink == Ink::White);
    }
  }
  SpriteBitmap none;
  EXPECT_FALSE(DrawBuiltInSprite("no such sprite", none));
}

TEST(SpriteArt, EdgesAreSoftAndTransparentPixelsCarryTheInkColour) {
  SpriteBitmap b;
  ASSERT_TRUE(DrawBuiltInSprite("circle", b));
  int partial = 0;
  for (size_t i = 0; i + 3 < b.rgba.size(); i += 4) {
    const uint8_t a = b.rgba[i + 3];
    if (a > 0 && a < 255) ++partial;
    // No black fringe when the texture is filtered: clear pixels keep a white colour.
    EXPECT_EQ(b.rgba[i], 255);
  }
  EXPECT_GT(partial, b.width);  // an anti-aliased rim all the way round
}

TEST(SpriteArt, TheRoundedRectangleSlicesInNine) {
  SpriteBitmap b;
  ASSERT_TRUE(DrawBuiltInSprite("rounded", b));
  EXPECT_GT(b.border.x, 0.f);
  EXPECT_FLOAT_EQ(b.border.x, b.border.z);
  EXPECT_LE(b.border.x + b.border.z, static_cast<float>(b.width));
  // The middle and the edge centres are solid: they stretch without showing a seam.
  const auto alpha = [&](int x, int y) { return b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(b.width / 2, b.height / 2), 255);
  EXPECT_EQ(alpha(b.width / 2, 1), 255);
  EXPECT_EQ(alpha(1, b.height / 2), 255);
}

TEST(SpriteLibrary, FindsSpritesByNameAndWarnsOnceForUnknownNames) {
  Renderer renderer;
  ASSERT_TRUE(renderer.Init(RendererDef{}, nullptr));
  SpriteLibrary library;
  library.Build(renderer);
  EXPECT_EQ(library.size(), BuiltInSpriteNames().size());
  const SpriteInfo* burger = library.Find("burger");
  ASSERT_NE(burger, nullptr);
  EXPECT_GT(burger->width, 0);
  EXPECT_FALSE(burger->texture.IsValid());  // headless: sizes only
  EXPECT_TRUE(library.Find("rounded")->IsSliced());
  EXPECT_FALSE(library.Find("ring")->IsSliced());

  Log::StartCapture();
  EXPECT_EQ(library.Find("lasagne"), nullptr);
  EXPECT_EQ(library.Find("lasagne"), nullptr);
  Log::StopCapture();
  int warnings = 0;
  for (const Log::Line& line : Log::Captured())
    if (line.level == LogLevel::Warning && line.text.find("lasagne") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace eng
