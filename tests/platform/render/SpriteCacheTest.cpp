// The painted sprites kept between runs: a cached load gives exactly the painted pictures,
// and a missing, broken or stale cache file is painted again and rewritten.
#include "platform/render/SpriteCache.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/SpriteArt.h"
#include "../../ScratchFolder.h"

namespace eng {
namespace {

// Checks the sprite cache by loading the same file repeatedly and comparing each result with
// freshly painted sprites. Every test works in its own scratch folder, so its first load finds no
// file. The tests are skipped when the program has no identity. Loading both fills the vector and
// reports what it found in the cache, so each test checks the status and the pictures separately.
class SpriteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ProgramIdentity() == 0) GTEST_SKIP() << "no program identity here: nothing is cached";
    dir_ = ScratchFolder("restaurant-sprites");
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when dir_ was never set.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string Cache() const { return (dir_ / "sprites.bake").string(); }

  // Every sprite as DrawBuiltInSprite paints it, pixel for pixel.
  static void ExpectPainted(const std::vector<NamedSprite>& sprites) {
    const std::vector<std::string>& names = BuiltInSpriteNames();
    // Stops this helper before the loop indexes past a short result.
    ASSERT_EQ(sprites.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      SpriteBitmap painted;
      ASSERT_TRUE(DrawBuiltInSprite(names[i], painted));
      EXPECT_EQ(sprites[i].name, names[i]);
      EXPECT_EQ(sprites[i].bitmap.width, painted.width);
      EXPECT_EQ(sprites[i].bitmap.height, painted.height);
      EXPECT_EQ(sprites[i].bitmap.border, painted.border);
      EXPECT_TRUE(sprites[i].bitmap.rgba == painted.rgba);
    }
  }

  std::filesystem::path dir_;
};

TEST_F(SpriteCacheTest, AMissPaintsAndWritesTheFileAHitReadsTheSamePictures) {
  std::vector<NamedSprite> first;
  EXPECT_EQ(LoadBuiltInSprites(first, Cache()), BakeCacheRead::Missing);
  ExpectPainted(first);
  std::vector<NamedSprite> second;
  EXPECT_EQ(LoadBuiltInSprites(second, Cache()), BakeCacheRead::Hit);
  ExpectPainted(second);
}

TEST_F(SpriteCacheTest, ABrokenOrStaleFileIsPaintedAgainAndRewritten) {
  // The offsets depend on the file layout: byte 16 must lie in the key and byte 200000 in the
  // payload, so a format change may need new ones.
  const struct {
    const char* what;
    size_t at;      // byte to change
    BakeCacheRead found;
  } cases[] = {
      {"a payload byte", 200000, BakeCacheRead::Corrupt},
      {"the key (another build or other fonts)", 16, BakeCacheRead::Stale},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<NamedSprite> sprites;
    LoadBuiltInSprites(sprites, Cache());
    {
      // Opening for both reading and writing keeps the existing contents. The enclosing block
      // closes the stream, so the change is on disk before the next load.
      std::fstream f(Cache(), std::ios::in | std::ios::out | std::ios::binary);
      f.seekg(static_cast<std::streamoff>(c.at));
      const char byte = static_cast<char>(f.get());
      // Reading moved the position on by one, so it is set back to overwrite the same byte.
      f.seekp(static_cast<std::streamoff>(c.at));
      // XOR with a non-zero value always changes the byte; 0x00 becomes 0x21.
      f.put(static_cast<char>(byte ^ 0x21));
    }
    EXPECT_EQ(LoadBuiltInSprites(sprites, Cache()), c.found);
    ExpectPainted(sprites);
    // A hit here proves that the load before it replaced the damaged file.
    EXPECT_EQ(LoadBuiltInSprites(sprites, Cache()), BakeCacheRead::Hit);
  }
}

TEST_F(SpriteCacheTest, WithoutACachePathEverySpriteIsPainted) {
  std::vector<NamedSprite> sprites;
  EXPECT_EQ(LoadBuiltInSprites(sprites, ""), BakeCacheRead::Missing);
  ExpectPainted(sprites);
}

}  // namespace
}  // namespace eng
