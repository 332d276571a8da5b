// The quality tier in force: chosen, measured, applied.
#include "camera/QualityDirector.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/render/BakeCache.h"
#include "platform/render/RenderSystem.h"

// Chooses a graphics tier, applies it to the current renderer and, when measuring, keeps judging
// it by frame times. Start installs a listener that passes a choice to the chooser and calls
// Apply, then makes the first choice current. From then on OnEndFrame feeds frame times to the
// chooser while the choice is auto, and applies, logs and remembers the outcome. The listener
// captures this object, so it has to be removed before the object goes, and only if Start
// installed it.
QualityDirector::~QualityDirector() {
  if (started_) QualitySetting::SetListener(nullptr);
}

void QualityDirector::Start(QualityChoice choice, bool measureFrames, const std::string& memoryPath) {
  started_ = true;
  measure_ = measureFrames;
  // Milliseconds allowed per frame: a target of 60 frames a second gives about 16.7.
  chooser_.SetBudget(1000.0 / eng::Application::GetTargetFrameRate());
  // Only auto on a screen remembers: a fixed choice ignores the file, and so do pictures.
  eng::RenderSystem* system = eng::RenderSystem::Current();
  if (measure_ && system && !system->renderer().IsHeadless()) {
    const eng::Renderer& r = system->renderer();
    // Opened for a fixed choice too, since auto may be chosen later in the run and its picks are
    // remembered then.
    memory_.Open(memoryPath, TierMemory::Key(eng::ProgramIdentity(), r.DriverName(), r.ScreenWidth(), r.ScreenHeight()));
    if (choice == QualityChoice::Auto) resume_ = memory_.Begin();
  }
  QualitySetting::SetListener([this](QualityChoice c) {
    chooser_.SetChoice(c);
    resumed_ = false;
    if (c == QualityChoice::Auto && resume_) {
      chooser_.Resume(*resume_);
      resumed_ = true;
    }
    resume_.reset();  // a later choice of auto (in the settings) measures again
    lastCounted_ = 0;
    Apply();
  });
  // Comes after SetListener, because the listener is what hands this first choice to the chooser
  // and applies it.
  QualitySetting::SetCurrent(choice);
}

double QualityDirector::JudgedMilliseconds(const eng::FrameTiming* newest, uint64_t lastCounted,
                                           double intervalMilliseconds) {
  if (!newest || newest->gpuFrameTime <= 0.0) return intervalMilliseconds;
  // The newest timing can be the same one on two successive frames. With lastCounted at 41, a
  // timing of frame 41 gives -1 and one of frame 42 gives its GPU time.
  return newest->frame > lastCounted ? newest->gpuFrameTime : -1.0;
}

void QualityDirector::ApplyTier(eng::Renderer& renderer, eng::QualityTier tier) {
  const eng::RenderQuality& q = eng::QualityOf(tier);
  renderer.SetQuality(q);
  // A scale already inside the range is kept: for a range of 0.5 to 0.8, 0.6 stays and 1 comes
  // down to 0.8.
  renderer.ResizeBuffers(std::clamp(renderer.WidthScaleFactor(), q.minRenderScale, q.maxRenderScale),
                         std::clamp(renderer.HeightScaleFactor(), q.minRenderScale, q.maxRenderScale));
}

void QualityDirector::Apply() {
  eng::RenderSystem* system = eng::RenderSystem::Current();
  if (!system) return;
  const eng::QualityTier tier = measure_ ? chooser_.Tier() : TierChooser::UnmeasuredTier(chooser_.Choice());
  eng::Renderer& renderer = system->renderer();
  ApplyTier(renderer, tier);
  // A tier is measured at the top of its render-scale range, as a player would first see it.
  if (measure_ && chooser_.Measuring()) {
    const float top = eng::QualityOf(tier).maxRenderScale;
    renderer.ResizeBuffers(top, top);
  }
  LogTier(tier);
}

void QualityDirector::LogTier(eng::QualityTier tier) const {
  std::string line = std::string("graphics quality ") + eng::QualityTierName(tier) + " (" +
                     QualitySetting::Name(chooser_.Choice());
  if (measure_ && chooser_.Measured() > 0.0) {
    char measured[64];
    std::snprintf(measured, sizeof measured, ", %.1f ms a frame at %s", chooser_.Measured(),
                  eng::QualityTierName(chooser_.MeasuredTier()));
    line += measured;
  }
  if (resumed_) line += ", remembered";
  eng::Log::Message(line + (measure_ && chooser_.Measuring() ? ", measuring)" : ")"));
}

void QualityDirector::OnEndFrame() {
  eng::RenderSystem* system = eng::RenderSystem::Current();
  if (!system || !measure_ || chooser_.Choice() != QualityChoice::Auto) return;
  eng::Renderer& renderer = system->renderer();
  if (renderer.IsHeadless()) return;
  // Read again every frame, so a changed target frame rate moves the budget without a restart.
  chooser_.SetBudget(1000.0 / eng::Application::GetTargetFrameRate());
  renderer.CaptureFrameTimings();
  eng::FrameTiming newest;
  const bool any = renderer.GetLatestTimings(1, &newest) == 1;
  const double ms = JudgedMilliseconds(any ? &newest : nullptr, lastCounted_,
                                       1000.0 * static_cast<double>(eng::Time::unscaledDeltaTime()));
  if (ms < 0.0) return;
  if (any) lastCounted_ = newest.frame;
  // Both values are taken before AddFrame, which can end the measuring and change the tier; the
  // comparisons below depend on the earlier state.
  const bool measuring = chooser_.Measuring();
  const eng::QualityTier before = chooser_.Tier();
  const bool changed = chooser_.AddFrame(ms, any && newest.gpuFrameTime > 0.0);
  const bool picked = measuring && !chooser_.Measuring();
  // Apply logs the tier itself, so a pick that also changes the tier is not logged twice.
  if (changed)
    Apply();
  else if (picked)
    LogTier(chooser_.Tier());  // the measured tier is kept: said once, as a change would be
  // The pick after measuring and every step down are remembered for later runs.
  if (picked)
    memory_.Remember(chooser_.Tier(), true);
  else if (!measuring && chooser_.Tier() != before)
    memory_.Remember(chooser_.Tier(), false);
}
