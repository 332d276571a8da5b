// Render targets on the driver: a multisampled target never holds more samples than asked
// (a driver may round a count it lacks up), and its texture changes size within the
// multisampled buffers without them being made again.
#include "platform/render/internal/GlUtil.h"

#include <gtest/gtest.h>

#include "platform/render/internal/GlApi.h"
#include "OffscreenSuite.h"

namespace eng {
namespace {

// Creates colour targets on a real OpenGL context and compares what the target structure records
// with what the driver stores. One test asks for several sample counts; the other resizes the
// texture inside larger multisampled buffers and checks that those buffers survive. The tests are
// skipped where there is no context, and TearDown releases the shared target.
class ColorTargetTest : public OffscreenSuite {
 protected:
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine";
  }
  void TearDown() override { gl::DestroyColorTarget(target_); }

  // Asks the driver for the count it really allocated, which may differ from the one requested,
  // then unbinds the renderbuffer.
  static int StoredSamples(uint32_t renderbuffer) {
    GLint stored = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &stored);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return stored;
  }

  gl::ColorTarget target_;
};

TEST_F(ColorTargetTest, HoldsNoMoreSamplesThanAsked) {
  for (int asked : {0, 1, 2, 3, 4}) {
    ASSERT_TRUE(gl::CreateColorTarget(target_, 64, 32, true, asked)) << asked;
    EXPECT_LE(target_.samples, asked) << asked;
    // A count other than zero must be at least 2 and at most the one asked, so asking for 0 or 1
    // can only give a single-sampled target.
    if (target_.samples) {
      EXPECT_GE(target_.samples, 2) << asked;
      EXPECT_EQ(StoredSamples(target_.msaaColor), target_.samples) << asked;
      EXPECT_EQ(StoredSamples(target_.msaaDepth), target_.samples) << asked;
    } else {
      EXPECT_EQ(target_.msaaFramebuffer, 0u) << asked;
      EXPECT_NE(target_.depth, 0u) << asked << ": a single-sampled target keeps its own depth";
    }
  }
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  if (most >= 4) {
    ASSERT_TRUE(gl::CreateColorTarget(target_, 64, 32, true, 4));
    EXPECT_EQ(target_.samples, 4) << "a count the driver has is taken as asked";
  }
}

TEST_F(ColorTargetTest, TheTextureChangesSizeWithinTheMultisampledBuffers) {
  // The texture starts at 60 x 40 while the multisampled buffers get the last two sizes, 100 x 80,
  // as room to grow.
  ASSERT_TRUE(gl::CreateColorTarget(target_, 60, 40, true, 4, 100, 80));
  if (!target_.samples) GTEST_SKIP() << "no multisampling on this driver";
  EXPECT_EQ(target_.msaaWidth, 100);
  EXPECT_EQ(target_.msaaHeight, 80);
  // Kept to show later that a resize reuses the same buffers.
  const uint32_t colour = target_.msaaColor, depth = target_.msaaDepth;

  struct Case {
    int width, height;
    bool fits;
  };
  // The order matters: 30 x 20 is the last size that fits, so the width must still be 30 after the
  // two refusals. Those exceed the buffers by one pixel, first in width, then in height.
  for (const Case& c : {Case{100, 80, true}, Case{30, 20, true}, Case{101, 80, false}, Case{100, 81, false}}) {
    EXPECT_EQ(gl::ResizeColorTexture(target_, c.width, c.height), c.fits) << c.width << "x" << c.height;
    if (!c.fits) continue;
    EXPECT_EQ(target_.width, c.width);
    EXPECT_EQ(target_.height, c.height);
    EXPECT_EQ(target_.msaaColor, colour);
    EXPECT_EQ(target_.msaaDepth, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  EXPECT_EQ(target_.width, 30) << "a size that does not fit leaves the target as it was";

  gl::ColorTarget single;
  ASSERT_TRUE(gl::CreateColorTarget(single, 60, 40, true, 0));
  EXPECT_FALSE(gl::ResizeColorTexture(single, 30, 20)) << "a single-sampled target is made again instead";
  // TearDown destroys only target_, so this local target has to be released here.
  gl::DestroyColorTarget(single);
}

}  // namespace
}  // namespace eng
