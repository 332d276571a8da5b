// Internal to the render module: full-screen passes (plain copies and material passes).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Material;
class Shader;

// A source texture and the framebuffer it is drawn into, with their sizes.
struct BlitEnds {
  uint32_t sourceTexture = 0;
  int sourceWidth = 0, sourceHeight = 0;
  uint32_t destinationFramebuffer = 0;
  int destinationWidth = 0, destinationHeight = 0;
};

class GlBlitPass {
 public:
  bool Init();
  void Shutdown();
  // Stretches the source over the whole destination with linear filtering.
  void Copy(const BlitEnds& ends);
  // Draws through the material's shader; a shader that does not compile copies instead
  // (its error is logged once).
  void Pass(const BlitEnds& ends, const Material& material);

 private:
  struct Program {
    uint32_t id = 0;
    int mainTex = -1, texelSize = -1;
    std::vector<int> locations;  // by property id; -2 not looked up yet
  };
  Program* ProgramFor(const Shader& shader);
  void Draw(const BlitEnds& ends, const Program& program);

  uint32_t vao_ = 0;
  Program copy_;
  std::unordered_map<const Shader*, Program> programs_;
};

}  // namespace eng
