// Shader programs kept between runs: a renderer with a cache folder keeps the programs it
// compiled, the next one loads every one of them and draws the same picture, and a broken or
// stale file is compiled again and rewritten.
#include "platform/render/internal/ProgramCache.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/BakeCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/internal/GlApi.h"
#include "platform/render/SelfTestScene.h"
#include "OffscreenSuite.h"
#include "../../ScratchFolder.h"

namespace eng {
namespace {

struct Start {
  int loaded = 0, kept = 0;
  PixelImage picture;
};

class ProgramCacheTest : public OffscreenSuite {
 protected:
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine";
    if (ProgramIdentity() == 0) GTEST_SKIP() << "no program identity here: nothing is cached";
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "this driver keeps no program binaries";
    dir_ = ScratchFolder("restaurant-programs");
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string File() const { return (dir_ / "programs.bake").string(); }

  // A renderer's start on the suite's window with `folder` as its cache: what its programs
  // came from, and the test scene as it draws it (which builds the image-pass programs too).
  Start StartOnce(const std::string& folder) {
    Start start;
    Renderer renderer;
    RendererDef def;
    def.bakeCacheFolder = folder;
    EXPECT_TRUE(renderer.Init(def, window_));
    const SelfTestScene scene = MakeSelfTestScene(renderer.ScreenWidth(), renderer.ScreenHeight());
    DrawSelfTestScene(renderer, scene);
    EXPECT_TRUE(renderer.ReadPixels(start.picture));
    const gl::ProgramCache* cache = gl::CurrentProgramCache();
    EXPECT_NE(cache, nullptr) << "a renderer's cache is the one its passes build through";
    if (cache) {
      start.loaded = cache->LoadedCount();
      start.kept = cache->KeptCount();
    }
    renderer.Shutdown();
    EXPECT_EQ(gl::CurrentProgramCache(), nullptr) << "gone with its renderer";
    return start;
  }

  std::filesystem::path dir_;
};

TEST_F(ProgramCacheTest, TheNextStartLoadsEveryProgramTheFirstCompiledAndDrawsTheSamePicture) {
  const Start first = StartOnce(dir_.string());
  ASSERT_GT(first.kept, 0);
  // Within one start a program built twice from the same sources (the text program of the
  // world and of the screen) is compiled once.
  EXPECT_LE(first.loaded, 1);
  ASSERT_TRUE(std::filesystem::exists(File()));
  const Start second = StartOnce(dir_.string());
  EXPECT_EQ(second.loaded, first.loaded + first.kept);
  EXPECT_EQ(second.kept, 0) << "nothing compiled";
  EXPECT_TRUE(second.picture.rgba == first.picture.rgba);
}

TEST_F(ProgramCacheTest, ABrokenOrStaleFileIsCompiledAgainAndRewritten) {
  const Start first = StartOnce(dir_.string());
  ASSERT_GT(first.kept, 0);
  struct Case {
    const char* what;
    std::streamoff offset;  // a byte flipped in the file
  };
  const long size = static_cast<long>(std::filesystem::file_size(File()));
  for (const Case& c : {Case{"a byte of a program", size - 9}, Case{"the key (another build or driver)", 16}}) {
    SCOPED_TRACE(c.what);
    {
      std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
      f.seekg(c.offset);
      const char byte = static_cast<char>(f.get());
      f.seekp(c.offset);
      f.put(static_cast<char>(byte ^ 0x5a));
    }
    const Start again = StartOnce(dir_.string());
    EXPECT_EQ(again.loaded, first.loaded) << "nothing taken from the file";
    EXPECT_EQ(again.kept, first.kept);
    EXPECT_TRUE(again.picture.rgba == first.picture.rgba);
    EXPECT_EQ(StartOnce(dir_.string()).loaded, first.loaded + first.kept) << "the file was rewritten sound";
  }
}

TEST_F(ProgramCacheTest, WithoutACacheFolderEveryProgramIsCompiledAndNoFileIsWritten) {
  const Start start = StartOnce("");
  EXPECT_EQ(start.loaded, 0);
  EXPECT_EQ(start.kept, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace eng
