// Full-screen pass shaders loaded from GLSL files, and the process-wide property ids.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// A fragment shader for full-screen passes (content/shaders/*.frag). The file starts with
// "#version 330 core", which the renderer replaces by its platform's header. It reads
//   in vec2 v_uv;                 texture coordinate of the pixel, 0..1
//   uniform sampler2D _MainTex;   the source image
//   uniform vec4 _MainTex_TexelSize;  (1/width, 1/height, width, height) of the source
// writes `out vec4 fragColor`, and takes material properties as uniforms of the same name.
// Shaders are owned by the renderer that loaded them and live until it shuts down.
class Shader {
 public:
  Shader(std::string name, std::string source) : name_(std::move(name)), source_(std::move(source)) {}

  // The id of a property name; the same name gives the same id for the whole process.
  static int PropertyToID(std::string_view name);
  // The name of an id made by PropertyToID (empty for unknown ids).
  static const std::string& PropertyName(int id);

  const std::string& Name() const { return name_; }
  const std::string& Source() const { return source_; }

 private:
  std::string name_;
  std::string source_;
};

}  // namespace eng
