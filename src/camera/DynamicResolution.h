// A tester's render-scale control: two buttons step the scale, a label shows scale and frame times.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/TextLabel.h"
#include "platform/render/RenderTypes.h"

namespace eng {
class Renderer;
}

// "Fire1" steps both scales down by their increments, "Fire2" steps them up, within the
// bounds; a change asks the current renderer to resize its scalable buffers. The latest
// CPU and GPU frame times (milliseconds) are shown, never acted upon; the first
// kNumFrameTimings frames are not measured.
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

  // Counts the frame and, from the third on, reads the latest frame timings.
  void DetermineResolution();

  void OnStart() override;
  void OnFrame() override;

 private:
  // The renderer of the current render system, or null (headless).
  static eng::Renderer* CurrentRenderer();
  void WriteText(bool full);

  std::string text_;
};
