// The font atlas kept between runs: a cached load gives exactly what baking gives, and a
// missing, broken or stale cache file is baked again and rewritten.
#include "platform/render/Font.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/BakeCache.h"
#include "../../ScratchFolder.h"

namespace eng {
namespace {

void ExpectSameFonts(const FontLibrary& a, const FontLibrary& b) {
  EXPECT_EQ(a.AtlasWidth(), b.AtlasWidth());
  EXPECT_EQ(a.AtlasHeight(), b.AtlasHeight());
  EXPECT_TRUE(a.AtlasPixels() == b.AtlasPixels());
  EXPECT_EQ(a.WhiteUv(), b.WhiteUv());
  for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
    const Font& fa = a.Get(face);
    const Font& fb = b.Get(face);
    ASSERT_TRUE(fa.IsLoaded() && fb.IsLoaded());
    EXPECT_EQ(fa.Ascent(), fb.Ascent());
    EXPECT_EQ(fa.LineHeight(), fb.LineHeight());
    ASSERT_EQ(fa.Codepoints(), fb.Codepoints());
    for (uint32_t c : fa.Codepoints()) {
      const GlyphInfo& ga = fa.Glyph(c);
      const GlyphInfo& gb = fb.Glyph(c);
      EXPECT_TRUE(ga.advance == gb.advance && ga.quadMin == gb.quadMin && ga.quadMax == gb.quadMax &&
                  ga.uvMin == gb.uvMin && ga.uvMax == gb.uvMax && ga.visible == gb.visible)
          << "codepoint " << c;
    }
    EXPECT_EQ(fa.Glyph(0x4E00).uvMin, fb.Glyph(0x4E00).uvMin);  // the '?' stand-in
    for (const char* pair : {"AV", "To", "Wa", "LT", "ab"})
      EXPECT_EQ(fa.Kerning(pair[0], pair[1]), fb.Kerning(pair[0], pair[1])) << pair;
  }
}

class FontCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    baked_ = new FontLibrary();
    loaded_ = baked_->Load(true);
  }
  static void TearDownTestSuite() { delete baked_; }
  void SetUp() override {
    if (!loaded_) GTEST_SKIP() << "DejaVu fonts are not installed";
    if (ProgramIdentity() == 0) GTEST_SKIP() << "no program identity here: nothing is cached";
    dir_ = ScratchFolder("restaurant-fonts");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string Cache() const { return (dir_ / "fonts.bake").string(); }
  static std::string Regular() { return FontLibrary::DefaultPath(FontFace::Regular); }
  static std::string Bold() { return FontLibrary::DefaultPath(FontFace::Bold); }

  static FontLibrary* baked_;  // baked without a cache
  static bool loaded_;
  std::filesystem::path dir_;
};

FontLibrary* FontCacheTest::baked_ = nullptr;
bool FontCacheTest::loaded_ = false;

TEST_F(FontCacheTest, AMissBakesAndWritesTheFileAHitReadsTheSameFonts) {
  FontLibrary first;
  ASSERT_TRUE(first.Load(Regular(), Bold(), true, Cache()));
  EXPECT_EQ(first.LastCacheRead(), BakeCacheRead::Missing);
  ExpectSameFonts(first, *baked_);
  ASSERT_TRUE(std::filesystem::is_regular_file(Cache()));

  FontLibrary second;
  ASSERT_TRUE(second.Load(Regular(), Bold(), true, Cache()));
  EXPECT_EQ(second.LastCacheRead(), BakeCacheRead::Hit);
  ExpectSameFonts(second, *baked_);

  // Without drawing (no GPU) the metrics come from the file and the atlas is dropped.
  FontLibrary metrics;
  ASSERT_TRUE(metrics.Load(Regular(), Bold(), false, Cache()));
  EXPECT_EQ(metrics.LastCacheRead(), BakeCacheRead::Hit);
  EXPECT_TRUE(metrics.AtlasPixels().empty());
  EXPECT_EQ(metrics.Get(FontFace::Bold).Glyph('W').advance, baked_->Get(FontFace::Bold).Glyph('W').advance);
}

TEST_F(FontCacheTest, ABrokenFileIsBakedAgainAndRewritten) {
  FontLibrary writer;
  ASSERT_TRUE(writer.Load(Regular(), Bold(), true, Cache()));
  {
    // A file of the right size whose payload changed (a disk error, a half-copied file).
    std::fstream f(Cache(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(5000);
    f.put('\x55');
  }
  FontLibrary reader;
  ASSERT_TRUE(reader.Load(Regular(), Bold(), true, Cache()));
  EXPECT_EQ(reader.LastCacheRead(), BakeCacheRead::Corrupt);
  ExpectSameFonts(reader, *baked_);
  FontLibrary again;
  ASSERT_TRUE(again.Load(Regular(), Bold(), true, Cache()));
  EXPECT_EQ(again.LastCacheRead(), BakeCacheRead::Hit);
}

TEST_F(FontCacheTest, AFileBakedFromOtherFontFilesIsStaleAndBakedAgain) {
  FontLibrary writer;
  ASSERT_TRUE(writer.Load(Regular(), Bold(), true, Cache()));
  // The faces swapped: the key differs, so the regular face must come out bold.
  FontLibrary swapped;
  ASSERT_TRUE(swapped.Load(Bold(), Regular(), true, Cache()));
  EXPECT_EQ(swapped.LastCacheRead(), BakeCacheRead::Stale);
  EXPECT_EQ(swapped.Get(FontFace::Regular).Glyph('W').advance, baked_->Get(FontFace::Bold).Glyph('W').advance);
  EXPECT_NE(swapped.Get(FontFace::Regular).Glyph('W').advance, baked_->Get(FontFace::Regular).Glyph('W').advance);
  // Without drawing, a stale file gives the metrics of the fonts asked for and stays as it is.
  FontLibrary metrics;
  ASSERT_TRUE(metrics.Load(Regular(), Bold(), false, Cache()));
  EXPECT_EQ(metrics.LastCacheRead(), BakeCacheRead::Stale);
  EXPECT_EQ(metrics.Get(FontFace::Regular).Glyph('W').advance, baked_->Get(FontFace::Regular).Glyph('W').advance);
  FontLibrary check;
  ASSERT_TRUE(check.Load(Bold(), Regular(), false, Cache()));
  EXPECT_EQ(check.LastCacheRead(), BakeCacheRead::Hit);
}

TEST_F(FontCacheTest, UnreadableFontFilesFailWithOrWithoutACache) {
  FontLibrary fonts;
  EXPECT_FALSE(fonts.Load("/nonexistent/a.ttf", Bold(), true, Cache()));
  EXPECT_FALSE(fonts.Get(FontFace::Regular).IsLoaded());
  EXPECT_FALSE(std::filesystem::exists(Cache()));
}

}  // namespace
}  // namespace eng
