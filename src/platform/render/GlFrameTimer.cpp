// Timer queries for GPU frame time.
#include "platform/render/internal/GlFrameTimer.h"

#include <algorithm>

#include "platform/render/internal/GlApi.h"

namespace eng {

// Measures frames with a fixed set of timer queries, read back later so that the CPU need not wait
// for the GPU. Begin takes a slot that isn't pending, End closes its query and marks it pending,
// and Collect hands out the slots whose result has arrived. Frames that find no slot go through
// untimed_ with their CPU time only.
void GlFrameTimer::Init() {
  untimed_.reserve(kSlots);  // Collect empties it every frame
#if ENG_GL_ES
  available_ = false;  // ES 3.0 has no timer queries: frames carry CPU times only
#else
  available_ = epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_timer_query");
#endif
  if (!available_) return;
  for (Slot& s : slots_) glGenQueries(1, &s.query);
}

void GlFrameTimer::Shutdown() {
  for (Slot& s : slots_) {
    if (s.query) glDeleteQueries(1, &s.query);
    s = Slot{};
  }
  active_ = -1;
}

void GlFrameTimer::Begin(uint64_t frame) {
  active_ = -1;
  FrameTiming t;
  t.frame = frame;
  if (available_) {
    for (int i = 0; i < kSlots; ++i) {
      if (!slots_[i].pending) {
        active_ = i;
        break;
      }
    }
  }
  if (active_ < 0) {
    untimed_.push_back(t);
    return;
  }
  slots_[active_].timing = t;
#if !ENG_GL_ES
  glBeginQuery(GL_TIME_ELAPSED, slots_[active_].query);
#endif
}

void GlFrameTimer::End(double cpuMilliseconds) {
  if (active_ < 0) {
    // Begin pushed this frame last, so End has to run before Collect empties the list.
    if (!untimed_.empty()) untimed_.back().cpuFrameTime = cpuMilliseconds;
    return;
  }
#if !ENG_GL_ES
  glEndQuery(GL_TIME_ELAPSED);
#endif
  slots_[active_].timing.cpuFrameTime = cpuMilliseconds;
  slots_[active_].pending = true;
  active_ = -1;
}

void GlFrameTimer::Collect(std::vector<FrameTiming>& out) {
  const size_t start = out.size();
  for (Slot& s : slots_) {
    if (!s.pending) continue;
    GLuint ready = 0;
    glGetQueryObjectuiv(s.query, GL_QUERY_RESULT_AVAILABLE, &ready);
    // Stays pending for a later Collect; reading the result now would block until the GPU
    // finishes.
    if (!ready) continue;
    GLuint64 ns = 0;
#if !ENG_GL_ES
    glGetQueryObjectui64v(s.query, GL_QUERY_RESULT, &ns);
#endif
    s.timing.gpuFrameTime = static_cast<double>(ns) / 1.0e6;
    s.pending = false;
    out.push_back(s.timing);
  }
  out.insert(out.end(), untimed_.begin(), untimed_.end());
  untimed_.clear();
  // Slots are reused in any order and untimed frames come after them, so the newly added part is
  // sorted; earlier entries of out stay put.
  std::sort(out.begin() + static_cast<long>(start), out.end(),
            [](const FrameTiming& a, const FrameTiming& b) { return a.frame < b.frame; });
}

}  // namespace eng
