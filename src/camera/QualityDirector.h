// Keeps the renderer at the quality tier the player's choice and the measured frames call for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "camera/TierChooser.h"
#include "camera/TierMemory.h"
#include "platform/Engine.h"
#include "settings/QualitySetting.h"

namespace eng {
class Renderer;
struct FrameTiming;
}

// An engine system the application owns for the whole run (scene reloads keep the tier).
// Start makes a choice current and applies its tier to the current render system; after
// every frame the frame is measured (the GPU time where the renderer has a timer, the frame
// interval where it has none, as in a browser) and fed to the chooser (unless started
// without measuring). A tier change sets
// the renderer's quality and brings the render scale into the tier's range. Choices made in
// the settings reach it through QualitySetting's listener.
class QualityDirector : public eng::EngineSystem {
 public:
  QualityDirector() = default;
  ~QualityDirector() override;
  QualityDirector(const QualityDirector&) = delete;
  QualityDirector& operator=(const QualityDirector&) = delete;

  // measureFrames off: auto stays at high (offscreen pictures, where no one watches the rate).
  // Measuring, auto starts at the tier remembered in memoryPath for this build, driver and
  // drawable size (TierMemory), else at low (see TierChooser); its picks and steps down are
  // remembered there. An empty path remembers nothing.
  void Start(QualityChoice choice, bool measureFrames = true, const std::string& memoryPath = {});
  void OnEndFrame() override;

  const TierChooser& chooser() const { return chooser_; }
  const TierMemory& memory() const { return memory_; }

  // The time to judge a frame by: gpuFrameTime of the newest timing when it is new and
  // timed, the interval when no timing carries a GPU time; a negative value when the newest
  // GPU timing was already counted.
  static double JudgedMilliseconds(const eng::FrameTiming* newest, uint64_t lastCounted, double intervalMilliseconds);

  // Applies a tier's quality to a renderer and clamps its render scale into the tier's range.
  static void ApplyTier(eng::Renderer& renderer, eng::QualityTier tier);

 private:
  void Apply();
  // "graphics quality <tier> (<choice>[, <ms> a frame at <tier>][, measuring])" in the log.
  void LogTier(eng::QualityTier tier) const;

  TierChooser chooser_;
  TierMemory memory_;
  std::optional<eng::QualityTier> resume_;  // the remembered tier the starting auto takes
  bool resumed_ = false;                    // auto is at a remembered tier, not a measured one
  bool started_ = false;
  bool measure_ = true;
  uint64_t lastCounted_ = 0;
};
