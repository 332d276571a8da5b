// The floor for start-up figures: an SDL2 window with an OpenGL 3.3 core context that only
// clears. It opens the way the game's window opens (same size, attributes and swap interval),
// draws `--frames` cleared frames and reports, like the game's --stats, when its first frame
// was on screen, so the launch benchmark can set the game against it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

namespace {

long long MonotonicMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int Usage() {
  std::fprintf(stderr, "usage: bare_window [--frames N] [--size WxH]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const long long mainAt = MonotonicMicroseconds();
  int frames = 1, width = 540, height = 960;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
    } else {
      return Usage();
    }
  }
  if (frames < 1 || width < 1 || height < 1) return Usage();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_window: no OpenGL 3.3 window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  long long firstFrameAt = 0;
  for (int f = 0; f < frames; ++f) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0.84f, 0.9f, 0.96f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (f == 0) firstFrameAt = MonotonicMicroseconds();
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  // The same keys as the game's statistics: milliseconds from main, and the monotonic
  // clock's reading, which a launcher compares with its own from before the launch.
  std::printf("{\n  \"frames\": %d,\n  \"first_frame\": {\"after_main_ms\": %.3f, \"monotonic_us\": %lld}\n}\n", frames,
              static_cast<double>(firstFrameAt - mainAt) / 1000.0, firstFrameAt);
  return 0;
}
