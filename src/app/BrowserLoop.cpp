// The browser's frame loop around AppRun: one game frame per animation frame (or per two,
// three... when the target frame rate is below the display's).
#include "app/BrowserLoop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "app/App.h"
#include "platform/Json.h"
#include "platform/PrefsWeb.h"
#include "platform/RunStats.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/render/RenderSystem.h"
#include "player/Player.h"

namespace {

AppRun* g_run = nullptr;  // lives as long as the page
int g_targetFps = -1;
long long g_frames = 0;
std::string g_pageState;

// The scene is drawn at most at this many pixels per CSS pixel; the canvas itself keeps the
// device's full density, so the UI and texts stay sharp on a phone's screen.
constexpr double kMaxScenePixelRatio = 2.0;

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

// The 3D picture's render scale that caps its pixel density at kMaxScenePixelRatio.
void CapScenePixelRatio() {
  const double ratio = emscripten_get_device_pixel_ratio();
  eng::RenderSystem* render = eng::RenderSystem::Current();
  if (!render || ratio <= kMaxScenePixelRatio) return;
  const float scale = static_cast<float>(kMaxScenePixelRatio / ratio);
  render->renderer().ResizeBuffers(scale, scale);
}

void OneFrame() {
  if (g_run->Frame()) {
    if (++g_frames == 1) EM_ASM({ Module.restaurantFirstFrameAt = performance.now(); });
    FollowTargetFrameRate();
    return;
  }
  emscripten_cancel_main_loop();
  ShowEnd(g_run->TearDown());
}

}  // namespace

int RunInBrowserLoop(const CommandLine& options) {
  eng::OpenBrowserSaves();
  g_run = new AppRun(options);
  if (!g_run->SetUp()) {
    const int status = g_run->TearDown();
    ShowEnd(status);
    return status;
  }
  CapScenePixelRatio();
  // Does not return: the stack unwinds and the browser calls OneFrame from now on.
  emscripten_set_main_loop(OneFrame, 0, 1);
  return 0;
}

// For the page and its tests: the frames run so far, the --stats keys of the game (money,
// meals served...) and where the avatar stands, as one JSON text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* restaurant_page_state() {
  eng::Json state;
  state["frames"] = g_frames;
  eng::RunStats::Contribute(state);
  if (eng::Scene* scene = eng::Scene::Active())
    if (const Player* player = scene->FindObjectOfType<Player>(true)) {
      const glm::vec3 p = player->transform().position();
      state["avatar"] = {p.x, p.y, p.z};
    }
  g_pageState = state.dump();
  return g_pageState.c_str();
}

#endif
