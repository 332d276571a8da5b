// A tester's render-scale control: two buttons step the scale, a label shows scale and frame times.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "camera/RenderScaleFollower.h"
#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/TextLabel.h"
#include "platform/render/RenderTypes.h"

namespace eng {
class Renderer;
}

// "Fire1" steps both scales down by their increments, "Fire2" steps them up, within the
// bounds (while stepWithButtons is set); a change asks the current renderer to resize its
// scalable buffers. The latest CPU and GPU frame times (milliseconds) are shown; the first
// kNumFrameTimings frames are not measured, and a frame with too few timings is logged at
// the start of each stretch of such frames. With followFrameTime set (the shipped game),
// the render scale also follows the measured frame time (the GPU time where the renderer
// has a timer, the frame interval where it has none) against the target frame rate's
// budget, within both the bounds and the render-scale range of the quality tier in force
// (RenderScaleFollower); offscreen pictures keep their scale.
class DynamicResolution : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<DynamicResolution>& t);

  static constexpr uint32_t kNumFrameTimings = 2;

  eng::Ref<eng::TextLabel> screenText;
  std::array<eng::FrameTiming, 3> frameTimings{};
  float maxResolutionWidthScale = 1.f;
  float maxResolutionHeightScale = 1.f;
  float minResolutionWidthScale = 0.5f;
  float minResolutionHeightScale = 0.5f;
  float scaleWidthIncrement = 0.1f;
  float scaleHeightIncrement = 0.1f;
  float m_widthScale = 1.f;
  float m_heightScale = 1.f;
  uint32_t m_frameCount = 0;
  double m_gpuFrameTime = 0.0;
  double m_cpuFrameTime = 0.0;
  bool followFrameTime = false;
  bool stepWithButtons = true;  // off where "Fire1" is the player's tap (the shipped game)

  // Counts the frame and, from the third on, reads the latest frame timings.
  void DetermineResolution();

  void OnStart() override;
  void OnFrame() override;

 private:
  // The renderer of the current render system, or null (headless).
  static eng::Renderer* CurrentRenderer();
  void WriteText(bool full);

  // One measured frame for the follower; resizes when the scale moves.
  void FollowFrameTime();

  std::string text_;
  bool skipping_ = false;   // the last measured frame had too few timings
  bool following_ = false;  // the follower has seen a frame
  RenderScaleFollower follower_;
  uint64_t lastTimedFrame_ = 0;
};
