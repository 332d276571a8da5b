// A test suite sharing one offscreen window and renderer between its tests (a context costs
// a tenth of a second to make). Without an offscreen OpenGL context `renderer_` stays null
// and the suite's SetUp is expected to skip.
#pragma once

#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace eng {

class OffscreenSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = new Window();
    WindowDef def;
    def.mode = WindowMode::Offscreen;
    if (window_->Init(def)) {
      renderer_ = new Renderer();
      if (!renderer_->Init(RendererDef{}, window_)) {
        delete renderer_;
        renderer_ = nullptr;
      }
    }
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  static inline Window* window_ = nullptr;
  static inline Renderer* renderer_ = nullptr;
};

}  // namespace eng
