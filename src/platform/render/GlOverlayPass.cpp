// The screen pass: blended text, rectangles and images in submission order.
#include "platform/render/internal/GlOverlayPass.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/render/internal/GlApi.h"

#include "platform/render/internal/GlUtil.h"
#include "platform/render/Renderer.h"

namespace eng {

// Draws a frame's screen vertices from one streamed buffer, batch by batch. Init builds the
// program and records the vertex layout in vao_, so Render only uploads the vertices and binds
// that array. Render sets the state it needs and at its end turns blending and the scissor test
// off again; with no vertices it returns before touching any state.
bool GlOverlayPass::Init() {
  program_ = gl::BuildTextProgram("screen");
  if (!program_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
  const struct {
    GLuint loc;
    GLint size;
    size_t offset;
  } attribs[] = {{0, 2, offsetof(OverlayVertex, position)},
                 {1, 2, offsetof(OverlayVertex, uv)},
                 {2, 4, offsetof(OverlayVertex, color)},
                 {3, 4, offsetof(OverlayVertex, outlineColor)},
                 {4, 2, offsetof(OverlayVertex, params)},
                 {5, 2, offsetof(OverlayVertex, local)}};
  for (const auto& a : attribs) {
    glEnableVertexAttribArray(a.loc);
    glVertexAttribPointer(a.loc, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
  }
  glBindVertexArray(0);
  return true;
}

void GlOverlayPass::Shutdown() {
  if (program_) glDeleteProgram(program_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  program_ = buffer_ = vao_ = 0;
  capacity_ = 0;
}

void GlOverlayPass::Render(const std::vector<OverlayVertex>& vertices, const std::vector<OverlayBatch>& batches,
                           uint32_t atlasTexture, int width, int height, RenderStats& stats) {
  if (vertices.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = vertices.size() * sizeof(OverlayVertex);
  if (bytes > capacity_) {
    // At least doubles, so a slowly growing overlay seldom reallocates: with room for 100 bytes, a
    // need of 120 allocates 200.
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  // Pixels (origin at the bottom left) to clip space.
  const float toClip[16] = {2.f / static_cast<float>(width), 0.f, 0.f, 0.f, 0.f, 2.f / static_cast<float>(height), 0.f, 0.f,
                            0.f, 0.f, 1.f, 0.f, -1.f, -1.f, 0.f, 1.f};
  // With a width of 800, x = 600 becomes 600 * 2 / 800 - 1 = 0.5.
  glUniformMatrix4fv(glGetUniformLocation(program_, "u_viewProj"), 1, GL_FALSE, toClip);
  glUniform1i(glGetUniformLocation(program_, "u_atlas"), 0);
  glUniform1i(glGetUniformLocation(program_, "u_images[0]"), 1);  // screen vertices name no image: the first
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  glBindVertexArray(vao_);
  bool scissor = false;
  for (const OverlayBatch& b : batches) {
    // The flag mirrors the GL state and starts false, so the scissor test must be off on entry.
    if (b.clipped != scissor) {
      scissor = b.clipped;
      if (scissor)
        glEnable(GL_SCISSOR_TEST);
      else
        glDisable(GL_SCISSOR_TEST);
    }
    if (scissor) glScissor(b.clip[0], b.clip[1], b.clip[2], b.clip[3]);
    glActiveTexture(GL_TEXTURE1);
    // A batch without an image gets the atlas, so unit 1 doesn't keep the previous batch's
    // texture.
    glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : atlasTexture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  // The last batch may have been clipped, and a scissor left on would also cut later clears and
  // draws.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace eng
