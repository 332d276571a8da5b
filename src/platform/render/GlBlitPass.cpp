// Full-screen triangle passes.
#include "platform/render/internal/GlBlitPass.h"

#include "platform/render/internal/GlApi.h"

#include "platform/render/internal/GlUtil.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace eng {
namespace {

// One triangle covering the screen; v_uv runs 0..1 over the destination.
const char* kVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(
in vec2 v_uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, v_uv); }
)";

}  // namespace

bool GlBlitPass::Init() {
  // The triangle has no vertex attributes, but a core profile still refuses to draw without a
  // bound vertex array.
  glGenVertexArrays(1, &vao_);
  copy_.id = gl::BuildProgram("copy", kVertex, kCopyFragment);
  if (!copy_.id) return false;
  copy_.mainTex = glGetUniformLocation(copy_.id, "_MainTex");
  return true;
}

void GlBlitPass::Shutdown() {
  if (copy_.id) glDeleteProgram(copy_.id);
  copy_ = Program{};
  for (auto& entry : programs_)
    if (entry.second.id) glDeleteProgram(entry.second.id);
  programs_.clear();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
}

// Builds a shader's program on first use and keeps it under the shader's address. A failed build
// is kept too, with id 0, so it isn't compiled again on every pass; the caller gets null and Pass
// falls back to a plain copy.
GlBlitPass::Program* GlBlitPass::ProgramFor(const Shader& shader) {
  auto it = programs_.find(&shader);
  if (it == programs_.end()) {
    Program p;
    p.id = gl::BuildProgram(shader.Name(), kVertex, shader.Source());
    if (p.id) {
      p.mainTex = glGetUniformLocation(p.id, "_MainTex");
      p.texelSize = glGetUniformLocation(p.id, "_MainTex_TexelSize");
    }
    it = programs_.emplace(&shader, std::move(p)).first;
  }
  return it->second.id ? &it->second : nullptr;
}

// The caller must have made p the current program, because the uniforms set here go to whichever
// program is in use.
void GlBlitPass::Draw(const BlitEnds& e, const Program& p) {
  glBindFramebuffer(GL_FRAMEBUFFER, e.destinationFramebuffer);
  glViewport(0, 0, e.destinationWidth, e.destinationHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, e.sourceTexture);
  glUniform1i(p.mainTex, 0);
  // Holds 1/width, 1/height, width, height of the source: 200 x 100 gives 0.005, 0.01, 200, 100.
  if (p.texelSize >= 0)
    glUniform4f(p.texelSize, 1.f / static_cast<float>(e.sourceWidth), 1.f / static_cast<float>(e.sourceHeight),
                static_cast<float>(e.sourceWidth), static_cast<float>(e.sourceHeight));
  glBindVertexArray(vao_);
  // Vertex ids 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3) in clip space, so the part inside the
  // viewport is the whole of it.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlBlitPass::Copy(const BlitEnds& ends) {
  glUseProgram(copy_.id);
  Draw(ends, copy_);
}

void GlBlitPass::Pass(const BlitEnds& ends, const Material& material) {
  Program* p = material.shader() ? ProgramFor(*material.shader()) : nullptr;
  if (!p) {
    Copy(ends);
    return;
  }
  glUseProgram(p->id);
  for (const Material::Property& prop : material.Properties()) {
    const auto id = static_cast<size_t>(prop.id);
    // -2 means not looked up yet. It has to differ from -1, which glGetUniformLocation returns for
    // a name the program lacks, so that misses are remembered as well and each name is asked for
    // once per program.
    if (id >= p->locations.size()) p->locations.resize(id + 1, -2);
    if (p->locations[id] == -2) p->locations[id] = glGetUniformLocation(p->id, Shader::PropertyName(prop.id).c_str());
    const int loc = p->locations[id];
    if (loc < 0) continue;
    if (prop.kind == Material::PropertyKind::Float)
      glUniform1f(loc, prop.value.x);
    else
      glUniform4f(loc, prop.value.x, prop.value.y, prop.value.z, prop.value.w);
  }
  Draw(ends, *p);
}

}  // namespace eng
