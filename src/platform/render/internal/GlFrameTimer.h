// Internal to the render module: GPU frame times from timer queries, read frames later.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace eng {

class GlFrameTimer {
 public:
  void Init();
  void Shutdown();
  // Brackets the GPU work of one frame. A frame whose query slot is still busy is not
  // timed on the GPU; its record still carries the CPU time.
  void Begin(uint64_t frame);
  void End(double cpuMilliseconds);
  // Appends the frames whose GPU time has arrived, oldest first.
  void Collect(std::vector<FrameTiming>& out);

 private:
  struct Slot {
    uint32_t query = 0;
    FrameTiming timing;
    bool pending = false;
  };
  static constexpr int kSlots = 4;
  Slot slots_[kSlots];
  int active_ = -1;
  bool available_ = false;
  std::vector<FrameTiming> untimed_;
};

}  // namespace eng
