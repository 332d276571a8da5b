// The floor for start-up figures: an SDL2 window with an OpenGL 3.3 core context that only
// clears. It opens the way the game's window opens (same size, attributes and swap interval),
// draws `--frames` cleared frames and reports, like the game's --stats, when its first frame
// was on screen, so the launch benchmark can set the game against it.
//
// With --draw each frame is instead the least a 3D renderer with an image pass draws: one
// depth-tested triangle, its colour from a texture, into a colour and depth target of the
// window's size, then copied to the window by a full-screen pass. Set against the clear, it
// shows what the driver itself holds once it shades anything at all.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <SDL.h>
#include <epoxy/gl.h>

namespace {

long long MonotonicMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int Usage() {
  std::fprintf(stderr, "usage: bare_window [--frames N] [--size WxH] [--draw]\n");
  return 2;
}

GLuint Program(const char* vertex, const char* fragment) {
  const GLuint program = glCreateProgram();
  for (const auto& [kind, text] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) std::fprintf(stderr, "bare_window: a shader program did not link\n");
  return program;
}

// The --draw frame's resources: a triangle program, a copy program, a 64 x 64 texture and
// the offscreen target.
struct DrawnFrame {
  GLuint triangle = 0, copy = 0, vao = 0, texture = 0, target = 0, colour = 0, depth = 0;

  void Init(int width, int height) {
    triangle = Program(
        "#version 330 core\nout vec2 uv;\nvoid main() {\n"
        "  vec2 p = vec2(float(gl_VertexID == 1), float(gl_VertexID == 2));\n"
        "  uv = p; gl_Position = vec4(p * 1.2 - 0.6, 0.5, 1.0);\n}\n",
        "#version 330 core\nin vec2 uv;\nout vec4 colour;\nuniform sampler2D image;\n"
        "void main() { colour = texture(image, uv); }\n");
    copy = Program(
        "#version 330 core\nout vec2 uv;\nvoid main() {\n"
        "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
        "  uv = p; gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n}\n",
        "#version 330 core\nin vec2 uv;\nout vec4 colour;\nuniform sampler2D image;\n"
        "void main() { colour = texture(image, uv); }\n");
    glGenVertexArrays(1, &vao);
    unsigned char pixels[64 * 64 * 4];
    for (int i = 0; i < 64 * 64; ++i) {
      const bool check = ((i % 64) / 8 + (i / 64) / 8) % 2 != 0;
      const unsigned char rgba[4] = {static_cast<unsigned char>(check ? 230 : 40), 120, 60, 255};
      std::memcpy(pixels + i * 4, rgba, 4);
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void Draw(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glClearColor(0.84f, 0.9f, 0.96f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(vao);
    glUseProgram(triangle);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(copy);
    glBindTexture(GL_TEXTURE_2D, colour);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const long long mainAt = MonotonicMicroseconds();
  int frames = 1, width = 540, height = 960;
  bool draw = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--draw") == 0) {
      draw = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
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
  DrawnFrame drawn;
  if (draw) drawn.Init(width, height);
  long long firstFrameAt = 0;
  for (int f = 0; f < frames; ++f) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    if (draw) {
      drawn.Draw(width, height);
    } else {
      glClearColor(0.84f, 0.9f, 0.96f, 1.f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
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
