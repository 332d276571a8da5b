// Text measurement and layout with font metrics only (no GPU, no baked atlas).
#include "platform/render/TextLayout.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace eng {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts_ = new FontLibrary();
    loaded_ = fonts_->Load(false);
  }
  static void TearDownTestSuite() { delete fonts_; }
  void SetUp() override {
    if (!loaded_) GTEST_SKIP() << "DejaVu fonts are not installed";
  }
  static TextStyle Style(float size, FontFace face = FontFace::Regular) {
    TextStyle s;
    s.size = size;
    s.face = face;
    return s;
  }
  glm::vec2 Measure(const std::string& text, const TextStyle& style, float wrap = 0.f) {
    return MeasureText(*fonts_, text, style, wrap);
  }
  static FontLibrary* fonts_;
  static bool loaded_;
};

FontLibrary* TextLayoutTest::fonts_ = nullptr;
bool TextLayoutTest::loaded_ = false;

TEST_F(TextLayoutTest, WidthGrowsWithTextAndScalesWithSize) {
  const TextStyle s = Style(32.f);
  EXPECT_EQ(Measure("", s), glm::vec2(0.f));
  const float one = Measure("8", s).x, three = Measure("888", s).x;
  EXPECT_GT(one, 10.f);
  EXPECT_NEAR(three, 3.f * one, 0.5f);
  EXPECT_NEAR(Measure("Money 1,250", Style(64.f)).x, 2.f * Measure("Money 1,250", s).x, 0.5f);
  // A single line is one line height tall, whatever the characters.
  EXPECT_FLOAT_EQ(Measure("gy", s).y, Measure("AB", s).y);
  EXPECT_NEAR(Measure("A", s).y, 32.f * fonts_->Get(FontFace::Regular).LineHeight(), 1e-3f);
}

TEST_F(TextLayoutTest, BoldIsWiderAndKerningTightensPairs) {
  EXPECT_GT(Measure("Upgrade", Style(40.f, FontFace::Bold)).x, Measure("Upgrade", Style(40.f)).x);
  const TextStyle s = Style(40.f);
  EXPECT_LT(Measure("AV", s).x, Measure("A", s).x + Measure("V", s).x - 0.5f);
}

TEST_F(TextLayoutTest, AShrinkingTextFitsItsWidthAndNeverGrows) {
  const TextStyle s = Style(66.f, FontFace::Bold);
  const float wide = Measure("1234567", s).x;
  // Fits as it is: the size stays; no box width: the size stays.
  EXPECT_FLOAT_EQ(FitTextSize(*fonts_, "1234567", s, wide + 1.f), 66.f);
  EXPECT_FLOAT_EQ(FitTextSize(*fonts_, "1234567", s, 0.f), 66.f);
  EXPECT_FLOAT_EQ(FitTextSize(*fonts_, "", s, 10.f), 66.f);
  // Too wide: shrinks until the line is as wide as the box.
  const float size = FitTextSize(*fonts_, "1234567", s, 0.5f * wide);
  EXPECT_LT(size, 66.f);
  EXPECT_NEAR(Measure("1234567", Style(size, FontFace::Bold)).x, 0.5f * wide, 1.f);
}

TEST_F(TextLayoutTest, LineBreaksAndWrapping) {
  const TextStyle s = Style(20.f);
  const float line = Measure("A", s).y;
  EXPECT_NEAR(Measure("one\ntwo", s).y, 2.f * line, 1e-3f);
  EXPECT_NEAR(Measure("one\n", s).y, 2.f * line, 1e-3f);
  EXPECT_NEAR(Measure("one\ntwo", s).x, std::max(Measure("one", s).x, Measure("two", s).x), 1e-3f);

  const std::string sentence = "Serve the table to earn money";
  const float full = Measure(sentence, s).x;
  const glm::vec2 wrapped = Measure(sentence, s, full * 0.5f);
  EXPECT_LE(wrapped.x, full * 0.5f);
  EXPECT_GE(wrapped.y, 2.f * line - 1e-3f);
  // A word longer than the width keeps its own line instead of being cut.
  const glm::vec2 longWord = Measure("Congratulations", s, 10.f);
  EXPECT_NEAR(longWord.x, Measure("Congratulations", s).x, 1e-3f);
  EXPECT_NEAR(longWord.y, line, 1e-3f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheBox) {
  const ScreenRect box{100.f, 200.f, 300.f, 80.f};
  struct Case {
    TextAlign h;
    TextVerticalAlign v;
    float expectX;  // block left, as a fraction of the free width
    float expectY;  // block bottom, as a fraction of the free height
  } cases[] = {
      {TextAlign::Left, TextVerticalAlign::Top, 0.f, 1.f},     {TextAlign::Center, TextVerticalAlign::Top, 0.5f, 1.f},
      {TextAlign::Right, TextVerticalAlign::Top, 1.f, 1.f},    {TextAlign::Left, TextVerticalAlign::Middle, 0.f, 0.5f},
      {TextAlign::Center, TextVerticalAlign::Middle, 0.5f, 0.5f}, {TextAlign::Right, TextVerticalAlign::Bottom, 1.f, 0.f},
  };
  for (const Case& k : cases) {
    TextStyle s = Style(24.f);
    s.align = k.h;
    s.verticalAlign = k.v;
    std::vector<GlyphQuad> quads;
    const ScreenRect r = LayoutText(*fonts_, "Price 30", s, box, quads);
    EXPECT_EQ(quads.size(), 7u);  // the space has no quad
    EXPECT_NEAR(r.x, box.x + (box.width - r.width) * k.expectX, 1e-3f);
    EXPECT_NEAR(r.y, box.y + (box.height - r.height) * k.expectY, 1e-3f);
    // Glyph quads (which include the distance-field margin) stay near the block.
    for (const GlyphQuad& q : quads) {
      EXPECT_GT(q.min.x, r.x - 8.f);
      EXPECT_LT(q.max.x, r.x + r.width + 8.f);
      EXPECT_GT(q.min.y, r.y - 8.f);
      EXPECT_LT(q.max.y, r.y + r.height + 8.f);
    }
  }
}

TEST_F(TextLayoutTest, APointBoxAlignsAroundThePoint) {
  TextStyle s = Style(30.f);
  s.align = TextAlign::Center;
  s.verticalAlign = TextVerticalAlign::Middle;
  std::vector<GlyphQuad> quads;
  const ScreenRect r = LayoutText(*fonts_, "$25", s, ScreenRect{50.f, 60.f, 0.f, 0.f}, quads);
  EXPECT_NEAR(r.x + r.width * 0.5f, 50.f, 1e-3f);
  EXPECT_NEAR(r.y + r.height * 0.5f, 60.f, 1e-3f);
}

TEST_F(TextLayoutTest, Utf8DecodingAndMissingCharacters) {
  std::string text = "\xC3\xA9\xE2\x82\xAC";  // e-acute, euro sign
  size_t i = 0;
  EXPECT_EQ(NextCodepoint(text, i), 0xE9u);
  EXPECT_EQ(NextCodepoint(text, i), 0x20ACu);
  EXPECT_EQ(i, text.size());
  // Truncated and stray bytes read as '?' without running past the end.
  for (const std::string& bad : {std::string("\xE2\x82"), std::string("\x80"), std::string("\xC3")}) {
    size_t j = 0;
    EXPECT_EQ(NextCodepoint(bad, j), static_cast<uint32_t>('?'));
    EXPECT_LE(j, bad.size());
  }
  // A character the fonts lack measures like '?'.
  const TextStyle s = Style(30.f);
  EXPECT_NEAR(Measure("\xE4\xB8\xAD", s).x, Measure("?", s).x, 1e-3f);
  EXPECT_GT(Measure("\xE2\x82\xAC", s).x, 0.f);
}

TEST(FontLibrary, MissingFilesAreReportedAndMeasureNothingUseful) {
  FontLibrary fonts;
  Log::StartCapture();
  EXPECT_FALSE(fonts.Load("/nonexistent/a.ttf", "/nonexistent/b.ttf", false));
  Log::StopCapture();
  EXPECT_TRUE(Log::HasCaptured(LogLevel::Error, "cannot read font /nonexistent/a.ttf"));
  EXPECT_FALSE(fonts.Get(FontFace::Regular).IsLoaded());
  EXPECT_EQ(MeasureText(fonts, "abc", TextStyle{}).x, 0.f);
}

}  // namespace
}  // namespace eng
