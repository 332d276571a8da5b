// The browser's frame loop around AppRun: one game frame per animation frame (or per two,
// three... when the target frame rate is below the display's), on a canvas whose pixel
// density drops while frames come slowly.
#include "app/BrowserLoop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/PageResolution.h"
#include "app/PageState.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PrefsWeb.h"
#include "platform/Services.h"

namespace {

AppRun* g_run = nullptr;  // lives as long as the page
int g_targetFps = -1;
long long g_frames = 0;
std::string g_pageState;

// The canvas's pixel density, lowered while frames come slowly (PageResolution).
PageResolution* g_resolution = nullptr;
double g_lastFrameAt = -1.0;  // emscripten_get_now() of the frame before, ms

// Browsers run animation frames at the display's rate, taken to be 60 Hz.
void FollowTargetFrameRate() {
  const int fps = eng::Application::GetTargetFrameRate();
  if (fps == g_targetFps) return;
  g_targetFps = fps;
  constexpr int kDisplayHz = 60;
  const int interval = fps <= 0 || fps >= kDisplayHz ? 1 : std::max(1, (kDisplayHz + fps / 2) / fps);
  emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

// The page says how the run ended (web/shell.html).
EM_JS(void, ShowEnd, (int status), {
  if (Module.restaurantEnded) Module.restaurantEnded(status);
});

// The device's pixels per CSS pixel, as the page found them before it set its own (web/pre.js).
EM_JS(double, DeviceRatio, (), { return Module.restaurantDeviceRatio || window.devicePixelRatio || 1; });
// The page draws at that many pixels per CSS pixel from now on (web/pre.js).
EM_JS(void, DrawAtRatio, (double ratio), {
  if (Module.restaurantSetPixelRatio) Module.restaurantSetPixelRatio(ratio);
});

// Judges the frame that just ended and draws the next ones at a lower density when they come
// too slowly.
void JudgeFrameTime() {
  const double now = emscripten_get_now();
  if (g_lastFrameAt >= 0.0 &&
      g_resolution->AddFrame((now - g_lastFrameAt) / 1000.0, 1.0 / eng::Application::GetTargetFrameRate())) {
    DrawAtRatio(g_resolution->Ratio());
    char text[96];
    std::snprintf(text, sizeof text, "the canvas is drawn at %.2f pixels per CSS pixel: frames came slowly",
                  g_resolution->Ratio());
    eng::Log::Message(text);
  }
  g_lastFrameAt = now;
}

void OneFrame() {
  if (g_run->Frame()) {
    if (++g_frames == 1) EM_ASM({ Module.restaurantFirstFrameAt = performance.now(); });
    FollowTargetFrameRate();
    JudgeFrameTime();
    return;
  }
  emscripten_cancel_main_loop();
  ShowEnd(g_run->TearDown());
}

}  // namespace

int RunInBrowserLoop(const CommandLine& options) {
  eng::OpenBrowserSaves();
  // The window is made at the page's density, so the first frames are not drawn at the
  // device's full one.
  g_resolution = new PageResolution(DeviceRatio());
  DrawAtRatio(g_resolution->Ratio());
  g_run = new AppRun(options);
  if (!g_run->SetUp()) {
    const int status = g_run->TearDown();
    ShowEnd(status);
    return status;
  }
  // Does not return: the stack unwinds and the browser calls OneFrame from now on.
  emscripten_set_main_loop(OneFrame, 0, 1);
  return 0;
}

// For the page and its tests: the game's state (app/PageState.h) and the canvas's pixel
// density, as one JSON text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* restaurant_page_state() {
  eng::Json state = PageState(g_frames);
  if (g_resolution) state["pixel_ratio"] = g_resolution->Ratio();
  g_pageState = state.dump();
  return g_pageState.c_str();
}

#endif
