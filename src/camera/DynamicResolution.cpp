// Render-scale stepping, frame-time reading and the statistics text.
#include "camera/DynamicResolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderSystem.h"

// Keeps a render scale per axis and passes changes to the renderer. Each frame OnFrame applies
// button steps, reads the frame timings, optionally lets the follower choose a scale, and writes
// the label last so that it shows the outcome. Buttons and follower share m_widthScale and
// m_heightScale, but the follower works from the width alone and copies its result to both axes.
void DynamicResolution::Describe(eng::TypeBuilder<DynamicResolution>& t) {
  using D = DynamicResolution;
  t.Field("screenText", &D::screenText)
      .Field("maxResolutionWidthScale", &D::maxResolutionWidthScale)
      .Field("maxResolutionHeightScale", &D::maxResolutionHeightScale)
      .Field("minResolutionWidthScale", &D::minResolutionWidthScale)
      .Field("minResolutionHeightScale", &D::minResolutionHeightScale)
      .Field("scaleWidthIncrement", &D::scaleWidthIncrement)
      .Field("scaleHeightIncrement", &D::scaleHeightIncrement)
      .Field("followFrameTime", &D::followFrameTime)
      .Field("stepWithButtons", &D::stepWithButtons);
}

// Looked up on every call instead of being kept, so callers have to handle null whenever no render
// system is current.
eng::Renderer* DynamicResolution::CurrentRenderer() {
  eng::RenderSystem* system = eng::RenderSystem::Current();
  return system ? &system->renderer() : nullptr;
}

// The short text is used here because no frame time has been measured yet.
void DynamicResolution::OnStart() { WriteText(false); }

void DynamicResolution::OnFrame() {
  const float oldWidth = m_widthScale;
  const float oldHeight = m_heightScale;
  if (stepWithButtons && eng::Input::GetButtonDown("Fire1")) {
    // The bound cuts the last step short: with a minimum of 0.5 and an increment of 0.1, a scale
    // of 0.55 goes to 0.5 and not to 0.45.
    m_heightScale = std::max(minResolutionHeightScale, m_heightScale - scaleHeightIncrement);
    m_widthScale = std::max(minResolutionWidthScale, m_widthScale - scaleWidthIncrement);
  }
  if (stepWithButtons && eng::Input::GetButtonDown("Fire2")) {
    m_heightScale = std::min(maxResolutionHeightScale, m_heightScale + scaleHeightIncrement);
    m_widthScale = std::min(maxResolutionWidthScale, m_widthScale + scaleWidthIncrement);
  }
  // Comparing with the values from the start of the frame avoids a buffer resize when a press
  // finds the scales already at their bounds.
  if (m_widthScale != oldWidth || m_heightScale != oldHeight)
    if (eng::Renderer* renderer = CurrentRenderer()) renderer->ResizeBuffers(m_widthScale, m_heightScale);
  // Has to come before FollowFrameTime, which reads the timings and the GPU time stored here.
  DetermineResolution();
  if (followFrameTime) FollowFrameTime();
  WriteText(true);
}

void DynamicResolution::FollowFrameTime() {
  // The window is asked only when the system is not headless; a headless system passes this test
  // and is followed too.
  eng::RenderSystem* system = eng::RenderSystem::Current();
  // Offscreen pictures (screenshots, benchmarks) keep the scale they were given.
  if (!system || (!system->IsHeadless() && system->window().IsOffscreen())) return;
  eng::Renderer* renderer = &system->renderer();
  const eng::RenderQuality& quality = renderer->Quality();
  // The usable range is the overlap of this component's bounds and the quality tier's: 0.5..1 with
  // a tier of 0.7..0.9 gives 0.7..0.9. The height bounds play no part, since one scale serves both
  // axes.
  const float low = std::max(minResolutionWidthScale, quality.minRenderScale);
  const float high = std::min(maxResolutionWidthScale, quality.maxRenderScale);
  // A GPU time counts once, for the frame it measured; without GPU times the interval counts.
  const bool timed = m_gpuFrameTime > 0.0;
  // A timing whose frame number is not newer than the last one used is dropped, so a repeated
  // reading cannot push the scale twice.
  if (timed && frameTimings[0].frame <= lastTimedFrame_) return;
  if (timed) lastTimedFrame_ = frameTimings[0].frame;
  const double ms = timed ? m_gpuFrameTime : 1000.0 * static_cast<double>(eng::Time::unscaledDeltaTime());
  // The first frame picks up the scale a previous scene left (a level change keeps it).
  if (!following_) m_widthScale = m_heightScale = renderer->WidthScaleFactor();
  following_ = true;
  // Handing over the current width each time lets the follower continue from a button step made
  // earlier in the frame.
  follower_.SetScale(m_widthScale);
  // The budget is 1000 divided by the target rate, so 60 frames per second allow about 16.7 ms. On
  // false the scale stays and no buffers are resized.
  if (!follower_.AddFrame(ms, timed, 1000.0 / eng::Application::GetTargetFrameRate(), low, high)) return;
  m_widthScale = m_heightScale = follower_.Scale();
  renderer->ResizeBuffers(m_widthScale, m_heightScale);
}

void DynamicResolution::DetermineResolution() {
  ++m_frameCount;
  if (m_frameCount <= kNumFrameTimings) return;
  // Stays 0 without a renderer, so that case takes the same path as a renderer with too few
  // timings.
  int delivered = 0;
  if (eng::Renderer* renderer = CurrentRenderer()) {
    renderer->CaptureFrameTimings();
    delivered = renderer->GetLatestTimings(static_cast<int>(kNumFrameTimings), frameTimings.data());
  }
  if (delivered < static_cast<int>(kNumFrameTimings)) {
    // Said once per stretch of frames without timings (a run that draws nothing has no
    // timings at all, and would otherwise say it every frame).
    if (!skipping_) eng::Log::Warning("Skipping frame " + std::to_string(m_frameCount) + ", didn't get enough frame timings.");
    skipping_ = true;
    // Leaving here keeps the last measured CPU and GPU times, and the label goes on showing them.
    return;
  }
  skipping_ = false;
  m_gpuFrameTime = frameTimings[0].gpuFrameTime;
  m_cpuFrameTime = frameTimings[0].cpuFrameTime;
}

void DynamicResolution::WriteText(bool full) {
  eng::TextLabel* label = screenText.Get();
  if (!label) return;
  const eng::Renderer* renderer = CurrentRenderer();
  // These factors are what the renderer reports, while the "Scale" line prints the values
  // requested by this component, so the label can show the two differing.
  const float widthFactor = renderer ? renderer->WidthScaleFactor() : 1.f;
  const float heightFactor = renderer ? renderer->HeightScaleFactor() : 1.f;
  // Rounded up to whole pixels: a width of 1001 at a factor of 0.5 is 500.5 and is shown as 501.
  const int width = static_cast<int>(std::ceil(static_cast<float>(eng::Camera::screenWidth()) * widthFactor));
  const int height = static_cast<int>(std::ceil(static_cast<float>(eng::Camera::screenHeight()) * heightFactor));
  char buffer[256];
  if (full)
    std::snprintf(buffer, sizeof buffer, "Scale: %.3fx%.3f\nResolution: %dx%d\nScaleFactor: %.3fx%.3f\nGPU: %.3f CPU: %.3f",
                  static_cast<double>(m_widthScale), static_cast<double>(m_heightScale), width, height,
                  static_cast<double>(widthFactor), static_cast<double>(heightFactor), m_gpuFrameTime, m_cpuFrameTime);
  else
    std::snprintf(buffer, sizeof buffer, "Scale: %.3fx%.3f\nResolution: %dx%d\n", static_cast<double>(m_widthScale),
                  static_cast<double>(m_heightScale), width, height);
  text_.assign(buffer);
  label->SetText(text_);
}
